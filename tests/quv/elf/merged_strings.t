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
