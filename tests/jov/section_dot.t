Inside an output section, an assignment, a data statement or a group after input sections sees dot
past all of them, padding included, and a symbol after the section sees its end, however many
sections come after the section's last assignment. The sections of a file linked for its symbols
alone take no room, whatever pattern names them.

  $ . $SUPPORT/linking.sh
  $ printf '\t.section .t1,"ax"\n\t.space 4\n\t.section .t2,"ax"\n\t.space 1\n\t.section .d1,"aw"\n\t.balign 8\n\t.space 4\n\t.section .d2,"aw"\n\t.space 3\n\t.section .d3,"aw"\n\t.balign 4\n\t.space 2\n\t.section .d4,"aw"\n\t.space 6\n' | object one
  $ printf '\t.section .t1,"ax"\n\t.space 8\n\t.section .d2,"aw"\n\t.space 16\n\t.globl far\n\tfar = 0x1234\n' | object syms
  $ script 'SECTIONS {
  >   .a 0x100 : { start_a = .; *(.t1) after_t1 = .; *(.t2) }
  >   after_a = .;
  >   .b : { *(.d1) LONG(.) *(.d2) }
  >   after_b = .;
  >   .c : { *(.d3) . = ALIGN(16); aligned_c = .; *(.d4) }
  >   end_c = .;
  > }'
  $ jov -T s one.o -R syms.o -e 0 -o out
  $ layout out
  .a 5 100 100
  .b f 108 108
  .c e 118 118
  $ kodrim -s -j .b out | tail -1
   0108 00000000 00000000 00000110 000000    ............... 
  $ symbols out '[a-z_0-9]+'
  start_a 100
  after_t1 104
  after_a 105
  after_b 117
  aligned_c 120
  end_c 126
  far 1234
