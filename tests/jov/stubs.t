A call from code that keeps no global pointer to a function that sets its own goes through a
stub that loads the function's address into $25; the stub lands just before the function,
also under a script that inserts sections of its own.

  $ printf '\t.abicalls\n\t.globl pf\n\t.ent pf\npf:\n\t.set noreorder\n\t.cpload $25\n\t.set reorder\n\tjr $31\n\t.end pf\n' | as -32 -KPIC -o pic.o
  $ printf '\t.globl __start\n__start:\n\tjal pf\n\tnop\n' | as -32 -o plain.o
  $ printf 'SECTIONS { .extra : { *(.extra) } } INSERT AFTER .text;\n' > insert.x
  $ for script in "" insert.x; do
  >   jov -m elf32btsmip plain.o pic.o ${script:+-T $script} -o p 2>/dev/null || echo failed
  >   vyn -n p | grep -e pf -e __start
  >   kodrim -d --start-address=0x100000a8 --stop-address=0x100000b0 p | grep '^1'
  > done
  10000090 T __start
  100000a8 t .pic.pf
  100000b0 T pf
  100000a8 <.pic.pf>:
  100000a8:\t3c191000 \tlui\tt9,0x1000 (esc)
  100000ac:\t273900b0 \taddiu\tt9,t9,176 (esc)
  10000090 T __start
  100000a8 t .pic.pf
  100000b0 T pf
  100000a8 <.pic.pf>:
  100000a8:\t3c191000 \tlui\tt9,0x1000 (esc)
  100000ac:\t273900b0 \taddiu\tt9,t9,176 (esc)

The call gets its stub whichever comes first, the PIC input or the input that calls it.

  $ jov -m elf32btsmip pic.o plain.o -o r 2>/dev/null
  $ vyn -n r | grep -e pf -e __start
  10000098 t .pic.pf
  100000a0 T pf
  100000c0 T __start

A relocatable link that joins PIC code with code that is not writes a header that is no longer
PIC, but marks the PIC function itself; a final link of that output with only non-PIC inputs
still gives the call its stub.

  $ printf '\t.globl other\nother:\n\tnop\n' | as -32 -o other.o
  $ jov -m elf32btsmip -r pic.o other.o -o both.o 2>/dev/null
  $ jov -m elf32btsmip plain.o both.o -o q 2>/dev/null
  $ vyn -n q | grep -e pf -e __start
  10000090 T __start
  100000a8 t .pic.pf
  100000b0 T pf
