Global symbols whose names lie at the end of a damaged string table. A name that starts where the
table ends is refused, and the link with it; one that starts inside is cut at the table's end.

  $ cat > n.s <<'END'
  > 	.text
  > 	.globl	__start
  > 	.ent	__start
  > __start:
  > 	jal	second
  > 	nop
  > 	.end	__start
  > 	.globl	second
  > second:	jr	$31
  > 	nop
  > END
  $ as -n32 n.s -o n.o
  $ cp n.o at_end.o && python3 -m elf_patch header at_end.o .strtab size 9
  $ jov -o x at_end.o
  jov: at_end.o: invalid string offset 9 >= 9 for section `.strtab'
  at_end.o: could not read symbols: Bad value
  [1]
  $ cp n.o inside.o && python3 -m elf_patch header inside.o .strtab size 10
  $ jov -o x inside.o && vyn x | grep -w T
  10000090 T __start
  100100b0 T _fdata
  10000090 T _ftext
  1000009c T s
