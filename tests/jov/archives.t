Archives are searched once where they stand, so members that need each other across two
archives link only inside a group; the map says why each member came in.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjal g1\n\tnop\n' | object main
  $ printf '\t.globl g1\ng1:\n\tjal h2\n\tnop\n' | object one
  $ printf '\t.globl h2\nh2:\n\tjal g3\n\tnop\n' | object two
  $ printf '\t.globl g3\ng3:\n\tjr $31\n\tnop\n' | object three
  $ pek rc l1.a one.o three.o; pek rc l2.a two.o
  $ jov main.o l1.a l2.a -o p
  l2.a(two.o):(.text+0x0): undefined reference to `g3'
  [1]
  $ jov main.o --start-group l1.a l2.a --end-group -o p -Map=map --cref
  $ sed -n '3,5p' map; sed -n '/^Cross Reference/,$p' map | grep -A1 '^g3'
  l1.a(one.o)                   main.o (g1)
  l2.a(two.o)                   l1.a(one.o) (h2)
  l1.a(three.o)                 l2.a(two.o) (g3)
  g3                                                l1.a(three.o)
                                                    l2.a(two.o)
  $ grep -A3 'START GROUP' map
  START GROUP
  LOAD l1.a
  LOAD l2.a
  END GROUP

An archive member is read no further than its own end, and an archive may be linked through
`-l` from a folder given with `-L`.

  $ mkdir lib && pek rc lib/libx.a one.o two.o three.o
  $ jov main.o -Llib -lx -o p && symbols p 'g1|h2|g3'
  g1 100000a0
  h2 100000b0
  g3 100000c0
