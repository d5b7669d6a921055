Equal strings of two objects, and a string that is the tail of another, are stored once, and
the words that point at them follow.

  $ cat > s1.s <<'END'
  > 	.section .rodata.str1.1,"aMS",@progbits,1
  > hello:	.asciz "hello world"
  > 	.data
  > 	.word hello
  > END
  $ cat > s2.s <<'END'
  > 	.section .rodata.str1.1,"aMS",@progbits,1
  > w:	.asciz "world"
  > h:	.asciz "hello world"
  > 	.data
  > 	.word w, h
  > 	.text
  > 	.globl __start
  > __start:
  > 	jr $31
  > 	nop
  > END
  $ as -32 s1.s -o s1.o && as -32 s2.s -o s2.o && jov -m elf32btsmip -o s s1.o s2.o
  $ kodrim -s -j .rodata -j .data s | grep '^ '
   100000c0 68656c6c 6f20776f 726c6400           hello world.    
   100100d0 100000c0 00000000 00000000 00000000  ................
   100100e0 100000c6 100000c0 00000000 00000000  ................

Inputs without mergeable sections, before, between and after those with them, change nothing of
what is merged.

  $ printf '\t.data\n\t.word 7\n' > plain.s && as -32 plain.s -o plain.o
  $ jov -m elf32btsmip -o s3 plain.o s1.o plain.o s2.o plain.o
  $ kodrim -s -j .rodata s3 | grep '^ '
   100000c0 68656c6c 6f20776f 726c6400           hello world.    

Members of an archive, plain or thin, drawn in by a reference after every other input, have their
strings merged with those of the objects named.

  $ printf '\t.section .rodata.str1.1,"aMS",@progbits,1\nm:\t.asciz "hello world"\n\t.data\n\t.globl drawn\ndrawn:\t.word m\n' > m.s
  $ as -32 m.s -o m.o && pek rc lib.a m.o && pek rcT thin.a m.o
  $ jov -m elf32btsmip -o s4 -u drawn s1.o s2.o lib.a && kodrim -s -j .rodata -j .data s4 | grep '^ '
   100000c0 68656c6c 6f20776f 726c6400           hello world.    
   100100d0 100000c0 00000000 00000000 00000000  ................
   100100e0 100000c6 100000c0 00000000 00000000  ................
   100100f0 100000c0 00000000 00000000 00000000  ................
  $ jov -m elf32btsmip -o s5 -u drawn s1.o s2.o thin.a && cmp s4 s5
