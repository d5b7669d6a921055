The copy that --force-exe-suffix makes is an output too: one named like an input is refused, and
the input keeps its bytes.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ cp a.o a.o.exe && cp a.o before.o
  $ jov a.o.exe -o a.o --force-exe-suffix
  jov: input file `a.o.exe' is the same as an output file
  [1]
  $ cmp a.o.exe before.o
