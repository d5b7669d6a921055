A table of section names that is itself a section (its header says it has bits) names every
section as it would as a plain table, its own name included, and the file still links.

  $ printf '\t.text\n\t.globl f\nf:\n\tjr $31\n\tnop\n\t.data\n\t.word f\n' > t.s
  $ as -32 t.s -o t.o
  $ python3 -m elf_patch header t.o .shstrtab type 1
  $ kodrim -h t.o | awk '/^ +[0-9]+ /{print $2}'
  .text
  .data
  .bss
  .reginfo
  .pdr
  .shstrtab
  $ jov -m elf32btsmip -r t.o -o r.o && vyn r.o
  00000000 T f
