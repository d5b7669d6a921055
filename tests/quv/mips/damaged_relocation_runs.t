A symbol index beyond the symbol table in a later relocation, after good ones, is reported with
that relocation's own offset, in each of the three record layouts, and the link fails.

  $ cat > d.s <<'END'
  > 	.text
  > 	.globl __start
  > __start:
  > 	jr $31
  > 	nop
  > 	.data
  > v:	.word v, __start, v+4
  > END
  $ for abi in "32 elf32btsmip .rel" "n32 elf32btsmipn32 .rela" "64 elf64btsmip .rela"; do
  >   set -- $abi
  >   as -$1 d.s -o d.o && python3 -m elf_patch reloc d.o $3.data 2 sym 77
  >   jov -m $2 -o x d.o; echo $?
  > done
  jov: d.o: bad reloc symbol index (0x4d >= 0x8) for offset 0x8 in section `.data'
  d.o: could not read symbols: Bad value
  1
  jov: d.o: bad reloc symbol index (0x4d >= 0x8) for offset 0x8 in section `.data'
  d.o: could not read symbols: Bad value
  1
  jov: d.o: bad reloc symbol index (0x4d >= 0x8) for offset 0x8 in section `.data'
  d.o: could not read symbols: Bad value
  1
  $ ls
  d.o
  d.s
