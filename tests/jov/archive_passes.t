A member taken from an archive may need members that come before it in the index: the search
goes round again, as often as new names come to be wanted, and takes them in index order.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjal b\n\tnop\n\tjal d\n\tnop\n' | object main
  $ printf '\t.globl a\na:\n\tjal c\n\tnop\n' | object a
  $ printf '\t.globl b\nb:\n\tjal a\n\tnop\n\tjal e\n\tnop\n' | object b
  $ printf '\t.globl c\nc:\n\tjr $31\n\tnop\n' | object c
  $ printf '\t.globl d\nd:\n\tjr $31\n\tnop\n' | object d
  $ printf '\t.globl e\ne:\n\tjr $31\n\tnop\n\t.globl unused\nunused:\n\tnop\n' | object e
  $ pek rc lib.a c.o e.o a.o b.o d.o
  $ jov main.o lib.a -o p -Map=map
  $ sed -n '3,7p' map
  lib.a(b.o)                    main.o (b)
  lib.a(d.o)                    main.o (d)
  lib.a(e.o)                    lib.a(b.o) (e)
  lib.a(a.o)                    lib.a(b.o) (a)
  lib.a(c.o)                    lib.a(a.o) (c)
  $ symbols p 'a|b|c|d|e|unused'
  b 100000b0
  d 100000d0
  e 100000e0
  unused 100000ec
  a 100000f0
  c 10000100

A name that a member leaves common is still wanted once the pass that took it has defined every
other name it wanted: the next pass takes the member before it that gives the name a value.

  $ printf '\t.data\n\t.globl x\nx:\n\t.word 7\n' | object x
  $ printf '\t.globl b\nb:\n\tjal c\n\tnop\n\t.comm x,4\n' | object b
  $ printf '\t.globl __start\n__start:\n\tjal b\n\tnop\n' | object main
  $ pek rc common.a x.o b.o c.o
  $ jov main.o common.a -o q -Map=map
  $ sed -n '3,5p' map
  common.a(b.o)                 main.o (b)
  common.a(c.o)                 common.a(b.o) (c)
  common.a(x.o)                 common.a(b.o) (x)
  $ vyn q | grep ' x$'
  100100e0 D x
