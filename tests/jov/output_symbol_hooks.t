A relocatable link writes a small common back with the processor's own section index, so that it
stays among the small data (.scommon), while a large common stays an ordinary one (*COM*) and the
other symbols are written as they came.

  $ cat > a.s <<'EOF'
  > 	.globl __start
  > 	.text
  > __start:
  > 	lw $2, %gp_rel(small)($28)
  > 	.comm small,4
  > 	.comm large,64
  > 	.set mips16
  > 	.globl g
  > 	.ent g
  > g:
  > 	jr $31
  > 	nop
  > 	.end g
  > EOF
  $ as -32 a.s -o a.o
  $ jov -m elf32btsmip -r a.o -o r.o
  $ kodrim -t r.o | grep ' O \|0xf0'
  00000004 g     F .text	00000006 0xf0 g
  00000040       O *COM*	00000010 large
  00000004 g     O .scommon	00000004 small

The same holds when the object is linked a second time.

  $ jov -m elf32btsmip -r r.o -o rr.o
  $ kodrim -t rr.o | grep ' O '
  00000040       O *COM*	00000010 large
  00000004 g     O .scommon	00000004 small
