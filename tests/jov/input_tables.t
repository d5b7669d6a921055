Each input's symbol table is its own, however many symbols the input before it had: after one of
four globals comes one of two, whose undefined name stays undefined and whose definition is the
only one of its name.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl a%d\na%d:\n\tjal b\n\tnop\n' 1 1 2 2 3 3 4 4 | object many
  $ printf '\t.globl b\nb:\n\tjal lost\n\tnop\n' | object few
  $ jov -e a1 many.o few.o -o out
  few.o: In function `b':
  (.text+0x0): undefined reference to `lost'
  [1]
  $ printf '\t.globl lost\nlost:\n\tjr $31\n\tnop\n' | object found
  $ jov -e a1 -Ttext=0x10000 many.o few.o found.o -o out
  $ symbols out 'a[0-9]|b|lost'
  a1 10000
  a2 1000c
  a3 10018
  a4 10024
  b 10030
  lost 10040

Without keeping inputs' tables in memory the linker reads them again where it needs them, and
writes the same image to the byte: here with relocations against local symbols, sections dropped
by garbage collection and a relocatable output.

  $ printf '\t.section .text.used,"ax",@progbits\nhere:\n\tjal here\n\tnop\n\tjal b\n\tnop\n\t.section .text.unused,"ax",@progbits\nthere:\n\tjal there\n\tnop\n\t.data\n\t.word here\n\t.word there\n' | object locals
  $ for options in '' '--gc-sections' '-r'; do
  >   jov $options -e a1 -Ttext=0x10000 many.o locals.o few.o found.o -o kept
  >   jov --no-keep-memory $options -e a1 -Ttext=0x10000 many.o locals.o few.o found.o -o unkept
  >   cmp kept unkept && echo "same${options:+ with $options}"
  > done
  same
  same with --gc-sections
  same with -r
  $ symbols kept 'a1|b|lost'
  a1 10000
  b 10030
  lost 10040
