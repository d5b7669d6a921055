A word holding an address less a label of its own section is relative to its own place: the object
keeps a 32-bit place-relative relocation for it, whatever the symbol (local, global or undefined)
and wherever the label lies, and the link stores the distance, in every ABI and byte order.

  $ cat > table.s <<'END'
  > 	.data
  > loc:	.word 1
  > 	.globl glob
  > glob:	.word 2
  > 	.section .tab,"a"
  > 	.word 0
  > before:	.4byte loc - .
  > 	.4byte loc + 4 - .
  > 	.4byte glob - before
  > 	.4byte undef - after
  > after:	.4byte undef + 8 - .
  > END
  $ printf '\t.globl __start\n\t.text\n__start: nop\n\t.globl undef\n\t.data\nundef: .word 9\n' > start.s
  $ as -mabi=n32 table.s -o n32.o && kodrim -r -j .tab n32.o | grep R_MIPS
  00000004 R_MIPS_PC32       .data
  00000008 R_MIPS_PC32       .data+0x00000004
  0000000c R_MIPS_PC32       glob+0x00000008
  00000010 R_MIPS_PC32       undef+0xfffffffc
  00000014 R_MIPS_PC32       undef+0x00000008
  $ as -mabi=32 -EL table.s -o o32.o && kodrim -r -s -j .tab o32.o | grep -e R_MIPS -e '^ 00'
  00000004 R_MIPS_PC32       .data
  00000008 R_MIPS_PC32       .data
  0000000c R_MIPS_PC32       glob
  00000010 R_MIPS_PC32       undef
  00000014 R_MIPS_PC32       undef
   0000 00000000 00000000 04000000 08000000  ................
   0010 fcffffff 08000000                    ........        
  $ for abi in 32 n32 64; do
  >   for order in EB EL; do
  >     yrc -mabi=$abi -$order -nostdlib -Wl,-Ttext=0x10000,-Tdata=0x20000,--section-start=.tab=0x30000 \
  >       table.s start.s -o linked || echo "$abi $order: does not link"
  >     kodrim -s -j .tab linked | tail -2 > $abi-$order.txt
  >   done
  > done
  $ cat 64-EB.txt
   30000 00000000 fffefffc fffefffc ffff0000  ................
   30010 fffefffc ffff0004                    ........        
  $ cmp 32-EB.txt 64-EB.txt && cmp n32-EB.txt 64-EB.txt && cmp 32-EL.txt n32-EL.txt && cat 64-EL.txt
   30000 00000000 fcfffeff fcfffeff 0000ffff  ................
   30010 fcfffeff 0400ffff                    ........        

No relocation says so for other sizes, nor does the object format: the difference is an error.

  $ printf '\t.data\nx: .word 0\n\t.section .t,"a"\n\t.8byte x - .\n\t.2byte x - .\n\t.byte x - .\n' > sizes.s
  $ as -mabi=64 sizes.s -o sizes.o
  sizes.s: Assembler messages:
  sizes.s:4: Error: Can not represent QUV_RELOC_64_PCREL relocation in this object file format
  sizes.s:5: Error: Can not represent QUV_RELOC_16_PCREL relocation in this object file format
  sizes.s:6: Error: Can not represent QUV_RELOC_8_PCREL relocation in this object file format
  [1]

A difference of labels in two sections, neither of them the one being assembled, stays an error,
and so does a number less a label, which leaves no symbol to relocate against.

  $ printf '\t.data\na: .word 0\n\t.bss\nb: .word 0\n\t.text\n\t.word a - b\n' > apart.s
  $ as apart.s -o apart.o
  apart.s: Assembler messages:
  apart.s:6: Error: operation combines symbols in different segments
  [1]
  $ printf '\t.section .t,"a"\n\t.word 0\nl: .word 5 - l\n' > number.s
  $ as number.s -o number.o
  number.s: Assembler messages:
  number.s:3: Error: can't resolve `5' {*ABS* section} - `l' {.t section}
  [1]

C++ with exceptions: the type entries of the exception table are relative to their own place.

  $ printf 'struct E {};\nvoid f(int x) { try { if (x) throw E{}; } catch (const E &) {} }\n' > throw.cc
  $ for abi in 32 n32 64; do
  >   for order in EB EL; do
  >     for level in -O0 -O2; do
  >       yrc++ -mabi=$abi -$order $level -fexceptions -c throw.cc -o throw.o ||
  >         echo "$abi $order $level: does not assemble"
  >     done
  >   done
  > done
  $ kodrim -r -j .gcc_except_table throw.o | grep -c R_MIPS_PC32
  1
