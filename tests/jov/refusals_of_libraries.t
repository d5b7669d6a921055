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
refused, and the member keeps its bytes, also where the archive was made from another thin one
or is found through a script.

  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ cp a.o a_before.o
  $ pek rcsT thin.a a.o && pek rcsT nested.a thin.a && printf 'GROUP(nested.a)\n' > group.x
  $ for archive in thin.a nested.a group.x; do jov b.o $archive -o a.o; echo "status $?"; done
  jov: input file `a.o' is the same as an output file
  status 1
  jov: input file `a.o' is the same as an output file
  status 1
  jov: input file `a.o' is the same as an output file
  status 1
  $ cmp a.o a_before.o
