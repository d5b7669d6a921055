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
