Where the output is written in place, a member of a thin archive that is the output's file is
refused like any other input that is that file, and what the file held is put back: whether the
archive is named on the command line, made from another thin archive, found through a script's
INPUT or GROUP or through -l, and whether the member is reached by its own name, a hard link or a
symbolic link.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ printf '\t.globl g\ng:\n\tjal __start\n\tnop\n' | object c
  $ cp a.o before.o
  $ mkdir -p sealed/lib && cp a.o c.o sealed && cd sealed
  $ ln a.o hard.o && ln -s a.o soft.o
  $ pek rcT thin.a a.o && pek rcT nested.a thin.a && pek rcT lib/libt.a a.o
  $ pek rcT hard.a hard.o && pek rcT soft.a soft.o
  $ pek rc lib/ord.a a.o && pek rcT members.a lib/ord.a && cp lib/ord.a ../ord_before.a
  $ printf 'INPUT(thin.a)\n' > input.x && printf 'GROUP(nested.a)\n' > group.x
  $ cd .. && chattr +i sealed sealed/lib 2>/dev/null || exit 80
  $ cd sealed
  $ inode() { ls -i "$1" | cut -d' ' -f1; }
  $ before=$(inode a.o)
  $ for inputs in thin.a nested.a input.x group.x '-Llib -lt' hard.a soft.a; do
  >   message=$(jov -e g c.o $inputs -o a.o 2>&1); echo "$inputs: $message (status $?)"; cmp a.o ../before.o
  >   cat ../before.o > a.o
  > done
  thin.a: jov: input file `a.o' is the same as an output file (status 1)
  nested.a: jov: input file `a.o' is the same as an output file (status 1)
  input.x: jov: input file `a.o' is the same as an output file (status 1)
  group.x: jov: input file `a.o' is the same as an output file (status 1)
  -Llib -lt: jov: input file `lib/../a.o' is the same as an output file (status 1)
  hard.a: jov: input file `hard.o' is the same as an output file (status 1)
  soft.a: jov: input file `soft.o' is the same as an output file (status 1)
  $ test "$(inode a.o)" = "$before" && test "$(inode hard.o)" = "$before"

An output named by a hard link or a symbolic link to the member is the member too. A symbolic
link that cannot be removed is written through, so the file behind it is kept and put back.

  $ for output in hard.o soft.o; do
  >   message=$(jov -e g c.o thin.a -o $output 2>&1); echo "-o $output: $message (status $?)"; cmp a.o ../before.o
  >   cat ../before.o > a.o
  > done
  -o hard.o: jov: input file `a.o' is the same as an output file (status 1)
  -o soft.o: jov: input file `a.o' is the same as an output file (status 1)
  $ test "$(inode a.o)" = "$before" && test -L soft.o

A thin archive may name a member of an ordinary archive, which is then an input that no statement
names: an output of its name is refused too.

  $ jov -e g c.o members.a -o lib/ord.a
  jov: input file `lib/ord.a' is the same as an output file
  [1]
  $ cmp lib/ord.a ../ord_before.a
  $ cd .. && chattr -i sealed sealed/lib
