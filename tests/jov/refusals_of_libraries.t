A library found on the search path is an input like any other: an output of its name is refused
once the library is found, and a link that fails before it looks for the library leaves every
file that the library could be whole.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n' | object b
  $ pek rcs libq.a b.o
  $ cp libq.a before.a
  $ printf 'xx' > bad.o
  $ jov bad.o -L. -lq -o libq.a
  bad.o: file not recognized: File truncated
  [1]
  $ cmp libq.a before.a
  $ jov missing.o -L. -lq -o libq.a
  jov: cannot find missing.o: No such file or directory
  jov: input file `./libq.a' is the same as an output file
  [1]
  $ cmp libq.a before.a

A member of a thin archive is a file of its own, which the link reads: an output of its name is
refused, and the member keeps its bytes.

  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ cp a.o a_before.o
  $ pek rcsT thin.a a.o
  $ jov b.o thin.a -o a.o > /dev/null 2>&1
  [1]
  $ cmp a.o a_before.o
