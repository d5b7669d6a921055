An error leaves no object, unless -Z asks for one; it then holds all the contents.

  $ printf '.word 0x11223344\nfoo $2\n.word 0x55667788\n' > z.s
  $ as z.s -o z.o
  z.s: Assembler messages:
  z.s:2: Error: unrecognized opcode `foo $2'
  [1]
  $ test -e z.o || echo none
  none
  $ as -Z z.s -o z.o 2>/dev/null; section-bytes z.o .text
  11223344 55667788 00000000 00000000

A run that ends before it opens its output leaves a file of that name alone.

  $ echo kept > k.o
  $ as --no-such-option -o k.o 2>/dev/null; cat k.o
  kept

A listing refuses a page width of 0 or less.

  $ printf '.llen 0\n.psize 60,-5\nnop\n' > l.s
  $ as -aln l.s -o l.o
  l.s: Assembler messages:
  l.s:1: Error: invalid paper width 0
  l.s:2: Error: invalid paper width -5
     1              \t.llen 0 (esc)
  ****  Error:invalid paper width 0
     2              \t.psize 60,-5 (esc)
  ****  Error:invalid paper width -5
     3 ???? 00000000 \tnop (esc)
  [1]

A write that fails is an error and leaves no object: to a full device, into a missing folder,
or past a limit on the size of files.  A run killed while it writes, here by that limit's
signal, leaves the object that was there before whole, and its unfinished successor only under
a temporary name.

  $ printf '\t.data\n\t.fill 3000,4,1\n' > w.s
  $ for out in /dev/full missing/w.o w.o; do
  >   sh -c "trap '' XFSZ; ulimit -f 4; as w.s -o $out" > log 2>&1
  >   echo "$out: $? $(tail -1 log)"
  > done
  /dev/full: 1 w.s:2: Fatal error: can't write /dev/full: No space left on device
  missing/w.o: 1 Fatal error: can't create missing/w.o: No such file or directory
  w.o: 1 w.s:2: Fatal error: can't write w.o: File too large
  $ ls /dev/full w.o
  ls: cannot access 'w.o': No such file or directory
  /dev/full
  [2]
  $ echo old > w.o
  $ sh -c 'ulimit -f 4; as w.s -o w.o; echo $?' 2>/dev/null
  153
  $ cat w.o; ls st*
  old
  st* (glob)

An output that is one of the sources is refused before anything is written, whether it is named
as it is or reached through a symbolic or a hard link; the source stays as it was.  A device may
be both, as /dev/null often is.

  $ mkdir same; cd same
  $ printf 'nop\n' > x.s; cp x.s before.s; ln -s x.s soft.o; ln x.s hard.o
  $ for out in x.s soft.o hard.o; do as x.s -o $out; echo "$out: $?"; done
  Assembler messages:
  Fatal error: input file `x.s' is the same as an output file
  x.s: 1
  Assembler messages:
  Fatal error: input file `x.s' is the same as an output file
  soft.o: 1
  Assembler messages:
  Fatal error: input file `x.s' is the same as an output file
  hard.o: 1
  $ cmp x.s before.s && test -L soft.o && ls
  before.s
  hard.o
  soft.o
  x.s
  $ as /dev/null -o /dev/null
