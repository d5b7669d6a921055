A section named as a MIPS16 stub belongs to the function that its first relocation names, so
one whose relocation names no symbol is refused; a section of any other name may refer to
nothing.

  $ for name in .mips16.fn.f .mips16.call.f .mips16.call.fp.f .text.f; do
  >   printf '\t.text\n\t.globl __start\n__start:\n\tjal f\n\tnop\n\t.globl f\nf:\tjr $31\n\tnop\n' > s.s
  >   printf '\t.section %s,"ax",@progbits\n\t.word f\n' $name >> s.s
  >   as -32 s.s -o s.o && jov -m elf32btsmip s.o -o s && echo "$name linked"
  >   python3 -m elf_patch reloc s.o .rel$name 0 sym 0
  >   jov -m elf32btsmip s.o -o s && echo "$name linked, referring to nothing"
  > done
  .mips16.fn.f linked
  jov: s.o: Warning: cannot determine the target function for stub section `.mips16.fn.f'
  s.o: could not read symbols: Bad value
  .mips16.call.f linked
  jov: s.o: Warning: cannot determine the target function for stub section `.mips16.call.f'
  s.o: could not read symbols: Bad value
  .mips16.call.fp.f linked
  jov: s.o: Warning: cannot determine the target function for stub section `.mips16.call.fp.f'
  s.o: could not read symbols: Bad value
  .text.f linked
  .text.f linked, referring to nothing
