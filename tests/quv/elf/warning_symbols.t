A symbol that carries a warning can still be given a value by a script; the warning is given for
the reference and the reference takes the value.

  $ cat > w.s <<'END'
  > 	.section .gnu.warning.foo,"",@progbits
  > 	.string "foo is deprecated"
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	la $2,foo
  > 	jr $31
  > 	nop
  > 	.end __start
  > END
  $ as -32 w.s -o w.o && echo 'foo = 0x1234;' > w.lds
  $ jov -m elf32btsmip -o w w.o w.lds
  w.o: In function `__start':
  (.text+0x0): warning: foo is deprecated
  $ kodrim -t w | grep -w foo | tr -s '\t' ' '
  00001234 g *ABS* 00000000 foo
  $ kodrim -d w | grep -A2 '<__start>:' | tr -s '\t' ' '
  10000090 <__start>:
  10000090: 3c020000 lui v0,0x0
  10000094: 24421234 addiu v0,v0,4660
