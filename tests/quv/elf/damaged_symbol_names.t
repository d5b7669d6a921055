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

A symbol table may take its names from a section of code. The names are those of the file, even
where a link then relaxes the instructions that hold them in its copy of the section.

  $ cat > r.s <<'END'
  > 	.set	noreorder
  > 	.text
  > 	.globl	__start
  > __start:
  > 	.reloc	1f, R_MIPS_JALR, g
  > 1:	jalr	$25
  > 	nop
  > 	.globl	g
  > g:	jr	$31
  > 	nop
  > END
  $ as -32 r.s -o r.o
  $ python3 -m elf_patch link r.o .symtab .text
  $ kodrim -t r.o | grep ' g ' | cat -vT
  00000000 g       .text^I00000000  M-x^I
  00000008 g       .text^I00000000 M-`
  $ jov -m elf32btsmip -e 0x400000 -Ttext=0x400000 -Map m.map -o x r.o
  $ kodrim -d x | grep -A1 '^00400000' | cat -vT
  00400000 < M-x^I>:
    400000:^I04110001 ^Ibal^I400008 <M-`>
  $ grep -A2 '^ .text  ' m.map | cat -vT
   .text          0x0000000000400000       0x10 r.o
                  0x0000000000400000                 M-x^I
                  0x0000000000400008                M-`
  $ vyn x | grep ' T ' | cat -vT
  00400000 T  M-x^I
  00400000 T _ftext
  00400008 T M-`
