A .reginfo is one register record. A file whose section of that type holds anything else could not
be read back, so it is refused when written, by the assembler and the linker alike, and no file is
left behind.

  $ printf '\t.section .reginfo,"a",@progbits\n\t.word 1,2,3,4,5,6\n' | as -32 -o extra.o
  {standard input}: Assembler messages:
  {standard input}:1: Warning: ignoring changed section type for .reginfo
  as: extra.o: don't know how to handle processor specific section `.reginfo' [0x70000006]
  {standard input}:2: Fatal error: can't close extra.o: Bad value
  [1]
  $ test -e extra.o
  [1]

A damaged input's .reginfo of another type is an ordinary section to the reader. On its own it
makes the output's one record; beside a proper one the two would make the output's twice as long.

  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | as -32 -o good.o
  $ printf '\t.data\n\t.word 7\n' | as -32 -o plain.o
  $ python3 - <<'END'
  > import struct
  > from mdebug import elf_sections, section_headers
  > data = bytearray(open('plain.o', 'rb').read())
  > headers, order, _ = section_headers(data)
  > names = list(elf_sections(data)[0])
  > struct.pack_into(order + 'I', data, headers[names.index('.reginfo')] + 4, 1)  # PROGBITS
  > open('retyped.o', 'wb').write(data)
  > END
  $ jov -m elf32btsmip -r retyped.o -o alone.o
  $ section-bytes alone.o .reginfo | wc -w
  6
  $ jov -m elf32btsmip good.o retyped.o -o x
  jov: x: don't know how to handle processor specific section `.reginfo' [0x70000006]
  x: final close failed: Bad value
  [1]
  $ test -e x
  [1]
  $ jov -m elf32btsmip -r retyped.o good.o -o both.o
  jov: both.o: don't know how to handle processor specific section `.reginfo' [0x70000006]
  both.o: final close failed: Bad value
  [1]

The output's record holds the registers that every linked input uses: the first input's, those
of the inputs after it, archive members among them, across inputs of another format. An input
that only lends its symbols adds none.

  $ printf '\t.globl __start\n__start:\n\tjal f\n\taddu $2,$2,$2\n' | as -32 -o first.o
  $ printf '\t.globl f\nf:\taddu $5,$5,$5\n\tjr $31\n' | as -32 -o member.o
  $ printf '\t.globl g\ng:\taddu $9,$9,$9\n\tadd.s $f4,$f4,$f4\n' | as -32 -o last.o
  $ printf '\t.globl j\nj:\taddu $21,$21,$21\n' | as -32 -o lent.o
  $ for input in first.o member.o last.o lent.o; do section-bytes $input .reginfo | cut -d' ' -f1-3; done
  80000004 00000000 00000000
  80000020 00000000 00000000
  00000200 00000000 00000010
  00200000 00000000 00000000
  $ pek rc lib.a member.o && printf 'raw' > raw.bin
  $ jov -m elf32btsmip first.o -b binary raw.bin -b default --just-symbols=lent.o last.o lib.a \
  >   -o x && section-bytes x .reginfo | cut -d' ' -f1-5
  80000224 00000000 00000010 00000000 00000000
