The build identifier is a digest of all the contents of the output, so that programs that differ
only in their data get different ones.

  $ for n in 1 2; do
  >   printf '\t.text\n\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\n\t.word %d\n' $n > b.s
  >   as -32 b.s -o b.o && jov -m elf32btsmip --build-id -o b$n b.o
  >   kodrim -s -j .note.gnu.build-id b$n | sed -n '/^ /s/^ [0-9a-f]* //p' | cut -c1-35 | paste -sd' ' | sed 's/ *$//'
  > done
  00000004 00000014 00000003 474e5500 d5566256 d1201d66 784c4c23 6e5d8754 fde58c89
  00000004 00000014 00000003 474e5500 43b5119a 4fac1329 664f9034 8bdfc3f6 bc9dc615
