Relocations of a damaged object, in each of the three record layouts: a type that no table
has, a field that does not lie wholly in its section, and a symbol beyond the symbol table. Each
is reported, and the link fails rather than writing outside the section or trusting the index.

  $ cat > d.s <<'END'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	lui $2,%hi(v)
  > 	lw $2,%lo(v)($2)
  > 	jr $31
  > 	nop
  > 	.end __start
  > 	.data
  > v:	.word v
  > END
  $ for abi in "32 elf32btsmip .rel" "n32 elf32btsmipn32 .rela" "64 elf64btsmip .rela"; do
  >   set -- $abi
  >   as -$1 d.s -o d.o
  >   { kodrim -h d.o | grep ' \.data '| tr -s ' ' | cut -d' ' -f3-4
  >     for damage in "type 200" "offset 14" "offset 0x7ffffffe" "sym 5000"; do
  >       echo "$damage:"
  >       cp d.o x.o && python3 -m elf_patch reloc x.o $3.data 0 $damage
  >       jov -m $2 -o x x.o || echo refused
  >     done; } > damaged-$1 2>&1
  > done
  $ cat damaged-32
  .data 00000010
  type 200:
  jov: x.o: unsupported relocation type 200
  jov: final link failed: Bad value
  refused
  offset 14:
  jov: x.o: .data+0xe: relocation lies outside its section
  jov: final link failed: Bad value
  refused
  offset 0x7ffffffe:
  jov: x.o: .data+0x7ffffffe: relocation lies outside its section
  jov: final link failed: Bad value
  refused
  sym 5000:
  jov: x.o: bad reloc symbol index (0x1388 >= 0x8) for offset 0x0 in section `.data'
  x.o: could not read symbols: Bad value
  refused

The layouts with addends say the same as the one without.

  $ cmp damaged-32 damaged-n32 && cmp damaged-32 damaged-64
