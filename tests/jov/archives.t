Archives are searched once where they stand, so members that need each other across two
archives link only inside a group; the map says why each member came in.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjal g1\n\tnop\n' | object main
  $ printf '\t.globl g1\ng1:\n\tjal h2\n\tnop\n' | object one
  $ printf '\t.globl h2\nh2:\n\tjal g3\n\tnop\n' | object two
  $ printf '\t.globl g3\ng3:\n\tjr $31\n\tnop\n' | object three
  $ pek rc l1.a one.o three.o; pek rc l2.a two.o
  $ jov main.o l1.a l2.a -o p
  l2.a(two.o): In function `h2':
  (.text+0x0): undefined reference to `g3'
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

Members taken from an archive too large to be kept whole bring their own bytes, names and
relocations, wherever they lie among the archive's buffers; a member larger than those buffers
is read from the archive as it is used.

  $ { printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\n'
  >   for i in $(seq 10 29); do printf '\t.word d%s\n' $i; done; } | object refs
  $ for i in $(seq 10 29); do
  >   printf '\t.data\n\t.globl d%s\nd%s:\t.word d%s\n\t.space 3000\n\t.ascii "member-%s-end"\n' \
  >     $i $i $i $i | object m$i
  > done
  $ printf '\t.data\n\t.globl big\nbig:\t.space 40000\n\t.ascii "big-member-end"\n' | object big
  $ pek rc large.a m1[0-4].o big.o m1[5-9].o m2*.o
  $ jov refs.o large.a -o p && symbols p 'd1[0-2]|d29'
  d10 10010110
  d11 10010ce0
  d12 100118b0
  d29 1001e180
  $ kodrim -s -j .data p | grep -E '^ (100100c0|10010110|10010ce0|1001e180) '
   100100c0 10010110 10010ce0 100118b0 10012480  ..............$.
   10010110 10010110 00000000 00000000 00000000  ................
   10010ce0 10010ce0 00000000 00000000 00000000  ................
   1001e180 1001e180 00000000 00000000 00000000  ................
  $ grep -ao 'member-[0-9]*-end' p | sed -n '1p;$p'; grep -ao 'member-[0-9]*-end' p | wc -l
  member-10-end
  member-29-end
  20
  $ jov refs.o large.a -u big -o q && grep -ao 'big-member-end' q && symbols q big
  big-member-end
  big 10013c20
