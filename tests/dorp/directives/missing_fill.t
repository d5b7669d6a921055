A block whose fill value is left out after its comma is filled with zeros, and the missing value
is said once for the block, not once for each element. The bytes are those of the block without
the comma; the alignment and fill directives, whose missing values count as zero, say nothing.

  $ for d in '.space 5,' '.skip 5,' '.zero 5,' '.ds.b 5,' '.dcb.w 3,' '.dcb.l 2,' '.dcb.s 2,' \
  >          '.fill 5,1,' '.p2align 3,' '.balign 8,' '.align 3,'; do
  >   printf '.data\n.byte 1\n%s\n.byte 2\n' "$d" > b.s
  >   as b.s -o b.o 2> err || echo "$d: status $?"
  >   echo "$d: $(grep -c 'Warning: zero assumed for missing expression' err)" \
  >     "$(kodrim -s -j .data b.o | sed -n 's/^ 0000 \(.\{26\}\).*/\1/p')"
  > done
  .space 5,: 1 01000000 00000200 00000000
  .skip 5,: 1 01000000 00000200 00000000
  .zero 5,: 1 01000000 00000200 00000000
  .ds.b 5,: 1 01000000 00000200 00000000
  .dcb.w 3,: 1 01000000 00000002 00000000
  .dcb.l 2,: 1 01000000 00000000 00020000
  .dcb.s 2,: 1 01000000 00000000 00020000
  .fill 5,1,: 0 01000000 00000200 00000000
  .p2align 3,: 0 01000000 00000000 02000000
  .balign 8,: 0 01000000 00000000 02000000
  .align 3,: 0 01000000 00000000 02000000

In the absolute section such a block only moves the location on.

  $ printf '.struct 0\nfirst: .space 4,\nsecond: .space 2\n.data\n.word second\n' > s.s
  $ as s.s -o s.o
  s.s: Assembler messages:
  s.s:2: Warning: zero assumed for missing expression
  $ kodrim -s -j .data s.o | sed -n 's/^ 0000 \(.\{8\}\).*/\1/p'
  00000004
