The image is the same whether or not a map is printed, for sections placed by patterns, orphans
placed one after another in their own output sections, padding between them and data statements
beside them.

  $ . $SUPPORT/linking.sh
  $ printf '\t.section .t1,"ax"\n\t.space 4\n\t.section .o1,"aw"\n\t.byte 1\n\t.section .o2,"aw"\n\t.balign 8\n\t.byte 2\n\t.section .t2,"ax"\n\t.byte 3\n' | object one
  $ printf '\t.section .o1,"aw"\n\t.byte 4\n\t.section .t1,"ax"\n\t.byte 5\n\t.section .o2,"aw"\n\t.balign 4\n\t.byte 6\n\t.section .o1,"aw"\n\t.byte 7\n' | object two
  $ script 'SECTIONS {
  >   .a 0x100 : { *(.t1) . = ALIGN(16); BYTE(9) *(.t2) }
  > }'
  $ jov -T s one.o two.o -e 0 -o plain
  $ jov -T s one.o two.o -e 0 -o mapped -Map map
  $ cmp plain mapped
  $ layout plain '^[.][ao]'
  .a 12 100 100
  .o1 3 112 112
  .o2 c 118 118
  $ kodrim -s -j .o1 -j .o2 plain | grep '^ 0'
   0112 010407                               ...             
   0118 02000000 00000000 06000000           ............    
  $ jov one.o two.o -e 0 -o plain
  $ jov one.o two.o -e 0 -o mapped -Map map
  $ cmp plain mapped
