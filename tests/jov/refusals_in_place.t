Where no file can be made beside the output, the output is written in place, over the file of its
name. An input that is that file is still refused before a byte of it is lost, whether it is named
on the command line or only in a script read during the link.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n' | object b
  $ cp a.o before.o
  $ mkdir sealed && cp a.o b.o sealed && printf 'INPUT(a.o)\n' > sealed/names_a.x
  $ chattr +i sealed 2>/dev/null || exit 80
  $ cd sealed
  $ jov b.o a.o -o a.o
  jov: input file `a.o' is the same as an output file
  [1]
  $ cmp a.o ../before.o
  $ cat ../before.o > a.o
  $ jov b.o names_a.x -o a.o
  jov: input file `a.o' is the same as an output file
  [1]
  $ cmp a.o ../before.o
  $ cd .. && chattr -i sealed

A symbolic link that cannot be removed is written through, into the file behind it, which is
kept as well: a library found on the search path that is that file is refused, and keeps its
bytes.

  $ printf '\t.globl __start\n__start:\n\tjal f\n\tnop\n' | object m
  $ mkdir linked && cp m.o linked && pek rcs linked/libq.a b.o && cp linked/libq.a before.a
  $ ln -s libq.a linked/out.a
  $ chattr +i linked
  $ cd linked
  $ jov m.o -L. -lq -o out.a
  jov: input file `./libq.a' is the same as an output file
  [1]
  $ cmp libq.a ../before.a && test -L out.a
  $ cd .. && chattr -i linked

A script that another includes is read during the link, after the output has taken its name: one
that is the output's file is refused, not read as what the output has written so far.

  $ mkdir included && cp m.o b.o included && printf 'INCLUDE inc.x\n' > included/top.x
  $ printf '/* nothing */\n' > included/inc.x && cp included/inc.x before.x
  $ chattr +i included
  $ cd included
  $ jov m.o b.o top.x -o inc.x
  jov: input file `inc.x' is the same as an output file
  [1]
  $ cmp inc.x ../before.x
  $ cd .. && chattr -i included

A link ended by a signal while it writes in place puts back what the file held, whether the output
is named by the file or by a symbolic link to it, and leaves no copy behind. Here the link is held
at the opening of a pipe it reads, once the output has been emptied to be written.

  $ mkdir interrupted && cp b.o interrupted && cp a.o interrupted/out && ln -s out interrupted/linked
  $ mkfifo interrupted/pipe.o && chattr +i interrupted
  $ cd interrupted && mkdir ../tmp
  $ for output in out linked; do
  >   TMPDIR=../tmp jov b.o pipe.o -o $output & linking=$!
  >   for try in $(seq 500); do test -s out || break; sleep 0.01; done
  >   kill -TERM $linking; wait $linking; echo "status $?"
  >   cmp out ../before.o && test -L linked && ls -A ../tmp
  > done
  status 143
  status 143
  $ cd .. && chattr -i interrupted
