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
