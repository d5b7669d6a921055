An n64 relocation record names one symbol for the first of its types that takes one, and a
special symbol for the second. The special symbols of the ABI are not supported, so a record
whose second such type names one is refused, by the dumper and by a link that reads the
relocations itself; a record that names none, or whose special symbol no type takes, is read.

  $ cat > r.s <<'END'
  > 	.globl __start
  > __start:
  > 	jr $31
  > 	nop
  > 	.data
  > v:	.dword v
  > END
  $ as -64 r.s -o r.o
  $ for damage in "type2 18" "type2 18 ssym 1" "type3 18 ssym 3" "type3 18 ssym 200" "ssym 1"; do
  >   echo "$damage:"
  >   cp r.o x.o && set -- $damage
  >   while [ $# -gt 0 ]; do python3 -m elf_patch reloc x.o .rela.data 0 $1 $2; shift 2; done
  >   kodrim -r x.o > dump || echo refused
  >   sed -n 's/^0000000000000000 //p' dump
  >   jov -m elf64btsmip --oformat=srec -o x x.o || echo refused
  > done
  type2 18:
  R_MIPS_64         .data
  R_MIPS_64         *ABS*
  R_MIPS_NONE       *ABS*
  type2 18 ssym 1:
  QUV: x.o(.data): relocation 0 has unsupported special symbol 1
  kodrim: x.o: Bad value
  refused
  jov: x.o(.data): relocation 0 has unsupported special symbol 1
  jov: final link failed: Bad value
  refused
  type3 18 ssym 3:
  QUV: x.o(.data): relocation 0 has unsupported special symbol 3
  kodrim: x.o: Bad value
  refused
  jov: x.o(.data): relocation 0 has unsupported special symbol 3
  jov: final link failed: Bad value
  refused
  type3 18 ssym 200:
  QUV: x.o(.data): relocation 0 has unsupported special symbol 200
  kodrim: x.o: Bad value
  refused
  jov: x.o(.data): relocation 0 has unsupported special symbol 200
  jov: final link failed: Bad value
  refused
  ssym 1:
  R_MIPS_64         .data
  R_MIPS_NONE       *ABS*
  R_MIPS_NONE       *ABS*
