An n64 relocation record names one symbol for the first of its types that takes one, and a
special symbol for the second. The special symbols of the ABI are not supported: the dumper
reports a record whose second such type names one, shows that type against the undefined
section and reads on; a link, whether it reads the relocations itself or through the library,
refuses the record. A record that names none, or whose special symbol no type takes, is read
and linked.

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
  >   jov -m elf64btsmip -o x x.o 2>&1 | grep -v 'cannot find entry symbol' || echo linked
  >   jov -m elf64btsmip -r -o x x.o || echo refused
  > done
  type2 18:
  R_MIPS_64         .data
  R_MIPS_64         *ABS*
  R_MIPS_NONE       *ABS*
  linked
  type2 18 ssym 1:
  QUV: x.o(.data): relocation 0 has unsupported special symbol 1
  R_MIPS_64         .data
  R_MIPS_64         *UND*
  R_MIPS_NONE       *ABS*
  jov: x.o(.data): relocation 0 has unsupported special symbol 1
  jov: x.o: .data+0x0: relocation cannot be applied
  jov: final link failed: Bad value
  refused
  jov: x.o(.data): relocation 0 has unsupported special symbol 1
  jov: final link failed: Bad value
  jov: x.o(.data): relocation 0 has unsupported special symbol 1
  jov: final link failed: Bad value
  refused
  type3 18 ssym 3:
  QUV: x.o(.data): relocation 0 has unsupported special symbol 3
  R_MIPS_64         .data
  R_MIPS_NONE       *ABS*
  R_MIPS_64         *UND*
  jov: x.o(.data): relocation 0 has unsupported special symbol 3
  jov: x.o: .data+0x0: relocation cannot be applied
  jov: final link failed: Bad value
  refused
  jov: x.o(.data): relocation 0 has unsupported special symbol 3
  jov: final link failed: Bad value
  jov: x.o(.data): relocation 0 has unsupported special symbol 3
  jov: final link failed: Bad value
  refused
  type3 18 ssym 200:
  QUV: x.o(.data): relocation 0 has unsupported special symbol 200
  R_MIPS_64         .data
  R_MIPS_NONE       *ABS*
  R_MIPS_64         *UND*
  jov: x.o(.data): relocation 0 has unsupported special symbol 200
  jov: x.o: .data+0x0: relocation cannot be applied
  jov: final link failed: Bad value
  refused
  jov: x.o(.data): relocation 0 has unsupported special symbol 200
  jov: final link failed: Bad value
  jov: x.o(.data): relocation 0 has unsupported special symbol 200
  jov: final link failed: Bad value
  refused
  ssym 1:
  R_MIPS_64         .data
  R_MIPS_NONE       *ABS*
  R_MIPS_NONE       *ABS*
  linked
