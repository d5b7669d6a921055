Files named among options are taken in their places: after a cluster of letters, after an
option's argument given apart or joined (the last output named wins), inside a group, and after "--", where even a name that
begins with a dash is a file. An empty name is a file that cannot be found.

  $ . $SUPPORT/linking.sh
  $ for n in a b c; do printf "\t.globl $n\n$n:\n\tnop\n" | object $n; done
  $ cp c.o ./-c.o
  $ jov -t -sS a.o -o out -e a b.o -- -c.o
  jov: mode elf32btsmipn32
  a.o
  b.o
  -c.o
  $ jov -t -sr a.o '-(' b.o '-)' -o grouped
  jov: mode elf32btsmipn32
  a.o
  b.o
  $ jov -t -e a -o joined a.o -ob b.o
  jov: mode elf32btsmipn32
  a.o
  b.o
  $ test -f b && test ! -e joined
  $ jov -t -e a a.o '' -o empty
  jov: mode elf32btsmipn32
  a.o
  jov: cannot find : No such file or directory
  [1]
