An object with 66000 sections, more than a section header's index can number, is written,
listed and linked, in full and relocatably.

  $ python3 -c "
  > print('\t.text\n\t.globl __start\n__start:\n\tjr \$31\n\tnop')
  > for i in range(66000): print(f'\t.section .data.s{i},\"aw\"\n\t.word {i}')
  > " > big.s
  $ as -32 big.s -o big.o
  $ kodrim -h big.o | grep -c '\.data\.s'
  66000
  $ kodrim -h big.o | grep -A1 '\.data\.s65999 ' | tr -s ' ' | cut -d' ' -f2-4
  .data.s65999 00000004 00000000
  CONTENTS, ALLOC, LOAD,
  $ jov -m elf32btsmip -o big big.o && kodrim -s -j .data big | tail -1
   100507f0 000101cc 000101cd 000101ce 000101cf  ................
  $ jov -m elf32btsmip -r -o again.o big.o && kodrim -h again.o | grep -c '\.data\.s'
  66000
  $ kodrim -t again.o | grep -c ' \.data\.s'
  66000
