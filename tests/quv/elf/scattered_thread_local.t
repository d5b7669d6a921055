One segment in memory spans the thread-local data, so a link whose thread-local sections do not
lie one after another in the output is refused, for a shared object and an executable alike, and
leaves no output.

  $ cat > t.s <<'END'
  > 	.text
  > 	.globl __start
  > __start:
  > 	jr $31
  > 	nop
  > 	.section .tdata,"awT",@progbits
  > 	.word 1
  > 	.data
  > 	.word 2
  > 	.section .tbss,"awT",@nobits
  > 	.space 8
  > END
  $ cat > apart.ld <<'END'
  > SECTIONS {
  >   . = 0x10000000;
  >   .text : { *(.text) }
  >   .tdata : { *(.tdata) }
  >   .data : { *(.data) }
  >   .tbss : { *(.tbss) }
  > }
  > END
  $ for abi in "64 elf64btsmip" "32 elf32btsmip"; do
  >   set -- $abi
  >   as -$1 t.s -o t.o
  >   for kind in -shared ""; do
  >     jov -m $2 $kind -T apart.ld -o out t.o || echo "refused, $(ls out 2>/dev/null || echo no output)"
  >   done
  > done
  jov: out: thread-local section `.tbss' does not follow thread-local section `.tdata'
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.tbss' does not follow thread-local section `.tdata'
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.tbss' does not follow thread-local section `.tdata'
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.tbss' does not follow thread-local section `.tdata'
  jov: map sections to segments failed: Bad value
  refused, no output

With the two together, the segment holds the initialised data and, in memory only, the rest.

  $ sed '/\.data/d;s/\(\.tbss.*\)/\1\n  .data : { *(.data) }/' apart.ld > together.ld
  $ as -64 t.s -o t.o && jov -m elf64btsmip -T together.ld -o x t.o
  $ kodrim -p x | grep -A1 TLS | grep -oE '(vaddr|filesz|memsz) 0x[0-9a-f]+'
  vaddr 0x0000000010000038
  filesz 0x0000000000000004
  memsz 0x000000000000000c

A section outside memory has no place in that segment: an object that marks one thread-local,
beside the sections it should follow or apart from them, is refused.

  $ cat > outside.s <<'END'
  > 	.globl __start
  > __start:
  > 	jr $31
  > 	nop
  > 	.section .tdata,"awT",@progbits
  > 	.word 1
  > 	.section .ta,"wT",@progbits
  > 	.word 2
  > END
  $ as -64 outside.s -o near.o
  $ sed 's/^\t\.section \.ta/\t.section .other,"",@progbits\n\t.word 3\n&/' outside.s |
  >   as -64 -o apart.o
  $ for input in near.o apart.o; do
  >   for kind in -shared ""; do
  >     jov -m elf64btsmip $kind -o out $input || echo "refused, $(ls out 2>/dev/null || echo no output)"
  >   done
  > done
  jov: out: thread-local section `.ta' is not allocated
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.ta' is not allocated
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.ta' is not allocated
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.ta' is not allocated
  jov: map sections to segments failed: Bad value
  refused, no output

Nor is a note thread-local data: a loaded note marked so is refused rather than placed in both
segments.

  $ printf '\t.section .tdata,"awT",@progbits\n\t.word 1\n\t.section .note.x,"aT",@note\n\t.word 0,0,0\n' |
  >   as -64 -o note.o 2>/dev/null
  $ jov -m elf64btsmip -shared -o out note.o || echo "refused, $(ls out 2>/dev/null || echo no output)"
  jov: out: note section `.note.x' is thread-local
  jov: map sections to segments failed: Bad value
  refused, no output
