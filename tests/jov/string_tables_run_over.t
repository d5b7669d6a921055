A string table whose header runs on over the tables after it (the symbols' names over the
relocations, the sections' names over the section headers) is damaged, but it is still read where
it lies: its names stay right once the link has read those tables and let them go, in the
messages and in the output.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl main\nmain:\n\tjal foo\n\tnop\n' | object t
  $ printf '\t.globl foo\nfoo:\n\tjr $31\n\tnop\n' | object foo
  $ cp t.o symbols.o && python3 -m elf_patch header symbols.o .strtab size 13
  $ cp t.o sections.o && python3 -m elf_patch header sections.o .shstrtab size 65
  $ for damaged in symbols sections; do
  >   jov -e main -o out $damaged.o
  >   jov -e main -o out $damaged.o foo.o && vyn out | grep -E ' (main|foo)$'
  > done
  symbols.o: In function `main':
  (.text+0x0): undefined reference to `foo'
  100000a0 T foo
  10000090 T main
  sections.o: In function `main':
  (.text+0x0): undefined reference to `foo'
  100000a0 T foo
  10000090 T main
  $ ls
  foo.o
  out
  sections.o
  symbols.o
  t.o
