A relocation against an absolute symbol keeps its addend. Under o32 the addend travels in the
field, as with any other symbol; under n32 and n64 in the record. Either way the linked program
reaches the symbol plus its offset: a load's halves, a call, a branch (whose addend holds the
distance from the delay slot), a word, and a branch to a local absolute symbol, which travels
as the absolute section plus its value.

  $ cat > a.s <<'END'
  > 	.set	noreorder
  > 	.globl	__start
  > __start:
  > 	lui	$2, %hi(y+4)
  > 	lw	$2, %lo(y+4)($2)
  > 	jal	y+8
  > 	nop
  > 	b	y
  > 	nop
  > 	b	v
  > 	nop
  > 	.word	y+12
  > 	.globl	y
  > y = 0x20000
  > v = 0x1100
  > END
  $ as -32 a.s -o a.o && section-bytes a.o .text | cut -d' ' -f1-9
  3c020000 8c420004 0c000002 00000000 1000ffff 00000000 1000043f 00000000 0000000c
  $ for abi in "-32 elf32btsmip" "-n32 elf32btsmipn32" "-64 elf64btsmip"; do
  >   set -- $abi
  >   as $1 a.s -o a.o && jov -m $2 -Ttext 0x1000 -e __start -o a a.o && section-bytes a .text | cut -d' ' -f1-9
  > done
  3c020002 8c420004 0c008002 00000000 10007bfb 00000000 10000039 00000000 0002000c
  3c020002 8c420004 0c008002 00000000 10007bfb 00000000 10000039 00000000 0002000c
  3c020002 8c420004 0c008002 00000000 10007bfb 00000000 10000039 00000000 0002000c
