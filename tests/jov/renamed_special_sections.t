A section of one of MIPS's own types is read back only under a name that goes with its type. Put
under another name by a script, it would make an object that nothing reads again, so the write
fails as for any other section the file cannot describe, in a relocatable link and a final one.

  $ printf '\t.text\n\t.globl __start\n__start:\n\tnop\n\t.sdata\n\t.word 1\n\t.section .gptab.sdata\n\t.word 0,0\n\t.section .MIPS.events.text\n\t.word 1\n\t.section .MIPS.content.text\n\t.word 1\n' | as -32 -o special.o
  $ for name in .gptab.sdata .MIPS.events.text .MIPS.content.text; do
  >   echo "SECTIONS { .foo : { *($name) } }" > renamed.ld
  >   jov -m elf32btsmip -r -T renamed.ld special.o -o part.o
  >   echo "status $?"; test ! -e part.o || echo written
  >   echo "SECTIONS { .text : { *(.text) } .sdata : { *(.sdata) } .foo : { *($name) } }" > renamed.ld
  >   jov -m elf32btsmip -T renamed.ld special.o -o image
  >   echo "status $?"; test ! -e image || echo written
  > done
  jov: part.o: don't know how to handle processor specific section `.foo' [0x70000003]
  part.o: final close failed: Bad value
  status 1
  jov: image: don't know how to handle processor specific section `.foo' [0x70000003]
  image: final close failed: Bad value
  status 1
  jov: part.o: don't know how to handle processor specific section `.foo' [0x70000021]
  part.o: final close failed: Bad value
  status 1
  jov: image: don't know how to handle processor specific section `.foo' [0x70000021]
  image: final close failed: Bad value
  status 1
  jov: part.o: don't know how to handle processor specific section `.foo' [0x7000000c]
  part.o: final close failed: Bad value
  status 1
  jov: image: don't know how to handle processor specific section `.foo' [0x7000000c]
  image: final close failed: Bad value
  status 1

Under their own names they link as before, and the output reads back.

  $ jov -m elf32btsmip -r special.o -o whole.o
  $ jov -m elf32btsmip -r whole.o -o again.o
