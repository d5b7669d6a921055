The build identifier is a digest of all the contents of the output, so that programs that differ
only in their data get different ones.

  $ for n in 1 2; do
  >   printf '\t.text\n\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\n\t.word %d\n' $n > b.s
  >   as -32 b.s -o b.o && jov -m elf32btsmip --build-id -o b$n b.o
  >   kodrim -s -j .note.gnu.build-id b$n | sed -n '/^ /s/^ [0-9a-f]* //p' | cut -c1-35 | paste -sd' ' | sed 's/ *$//'
  > done
  00000004 00000014 00000003 474e5500 5536961a ea232f02 05d31d23 f554e5d2 5c6e7ba2
  00000004 00000014 00000003 474e5500 c42d819b 37d3907a 9f1a8cfc 4c56d37a 29ddda2f
