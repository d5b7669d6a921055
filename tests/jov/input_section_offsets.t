Input sections that one pattern takes lie one after the other, each at its own alignment, with
padding only where that needs it: an empty section takes no room, and the sections of a file linked
for its symbols alone take none wherever they come in the list. SUBALIGN sets the alignment of each
input section, and the output section takes the largest.

  $ . $SUPPORT/linking.sh
  $ printf '\t.section .t.a,"ax"\na_start:\n\t.space 3\n\t.section .t.b,"ax"\nb:\n\t.section .t.c,"ax"\n\t.balign 8\nc:\n\t.space 5\n\t.section .t.d,"ax"\nd:\n\t.space 1\n\t.section .u.a,"aw"\nua:\n\t.space 1\n\t.section .u.b,"aw"\nub:\n\t.space 2\n' | object one
  $ printf '\t.section .t.s,"ax"\n\t.space 64\n' | object syms
  $ script 'SECTIONS {
  >   .a 0x100 : { *(.t.*) end_a = .; }
  >   .b : SUBALIGN(16) { *(.u.*) }
  >   end_b = .;
  > }'
  $ jov -T s -R syms.o one.o -e 0 -o out
  $ symbols out '[a-z_]+'
  a_start 100
  b 103
  c 108
  d 110
  end_a 111
  ua 120
  ub 130
  end_b 132
  $ layout out
  .a 11 100 100
  .b 12 120 120
