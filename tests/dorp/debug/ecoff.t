With -mdebug the debugging information goes to ".mdebug" as ECOFF tables: a file descriptor, a
procedure descriptor for each .ent, local symbols, and line numbers that the assembler makes for
each instruction when the source brings none.

  $ cat > m.s <<'END'
  > 	.text
  > 	.globl	main
  > 	.ent	main
  > main:
  > 	.frame	$sp,8,$31
  > 	.mask	0x80000000,-4
  > 	addiu	$sp,$sp,-8
  > 	sw	$31,4($sp)
  > 	jal	f
  > 	lw	$31,4($sp)
  > 	addiu	$sp,$sp,8
  > 	jr	$31
  > 	.end	main
  > 	.ent	f
  > f:
  > 	jr	$31
  > 	.end	f
  > END
  $ as -32 -mdebug m.s -o m.o
  $ kodrim -dl m.o | grep -E '^m.s:|^ +[0-9a-f]+:' | tr -s '\t' ' '
  m.s:7
   0: 27bdfff8 addiu sp,sp,-8
  m.s:8
   4: afbf0004 sw ra,4(sp)
  m.s:9
   8: 0c000008 jal 20 <f>
   c: 00000000 nop
  m.s:10
   10: 8fbf0004 lw ra,4(sp)
  m.s:11
   14: 27bd0008 addiu sp,sp,8
  m.s:12
   18: 03e00008 jr ra
   1c: 00000000 nop
  m.s:16
   20: 03e00008 jr ra
   24: 00000000 nop
  $ python3 -m mdebug show m.o
  magic 0x7009 files 1 procedures 2 symbols 6 externals 2 lines 8 strings 12 relative files 0
  file 0 m.s adr 0x0 symbols 0+6 procedures 0+2 strings 0+12 rfd 0+0
    procedure main adr 0x0 symbol value 0x0 line 7
    procedure f adr 0x20 symbol value 0x20 line 16
  relative files
  external main file 0 value 0x0 st 6 sc 1
  external f file 0 value 0x20 st 0 sc 0

The jr keeps its nop, since moving the addiu would put the load of $31 right before it. The
tables survive a link, the debugger finds lines and functions in them, and the 64-bit records
of n64 read back as well.

  $ jov -m elf32btsmip -e main -o prog m.o
  $ kodrim -dl prog | grep -c '^m.s:'
  7
  $ zox -batch -ex 'info line main' -ex 'break f' prog
  Line 7 of "m.s" starts at address 0x10000090 <main>
     and ends at 0x10000094 <main+4>.
  Breakpoint 1 at 0x100000b0: file m.s, line 16.
  $ as -64 -EL -mdebug m.s -o m64.o && kodrim -dl m64.o | grep -c '^m.s:'
  7

The file's symbol and each procedure's point past their ends; a procedure's end holds its size,
and f, which is not global, is a static procedure. After the file's type word, each procedure
has two auxiliary entries of its own: the index after its end, then its return type, void when
no .def describes it.

  $ python3 -m mdebug locals m.o
  lines 00 10 11 10 10 11 00 00
  file 0 lines 0+9
    0 m.s st 11 sc 1 index 0x6 value 0x0
    1 main st 6 sc 1 index 0x1 value 0x0
    2 main st 8 sc 1 index 0x1 value 0x20
    3 f st 14 sc 1 index 0x3 value 0x20
    4 f st 8 sc 1 index 0x3 value 0x8
    5 m.s st 8 sc 1 index 0x0 value 0x0
    aux 00000000 00000003 00000000 00000005 00000000
  $ kodrim -t m.o | grep -E ' (main|f)$'
  00000020 l     F .text\t00000008 f (esc)
  00000000 g     F .text\t00000020 main (esc)

A function's .def, before its .ent or inside it, gives the return type that follows its end
index, even when an earlier function has the same type; the debugger reads each type without
complaint.

  $ cat > ft.s <<'END'
  > 	.text
  > 	.def	one;	.val	one;	.scl	2;	.etype	0x27;	.endef
  > 	.globl	one
  > 	.ent	one
  > one:	jr	$31
  > 	.end	one
  > 	.globl	two
  > 	.ent	two
  > two:	.def	two;	.val	two;	.scl	2;	.etype	0x27;	.endef
  > 	jr	$31
  > 	.end	two
  > 	.globl	main
  > 	.ent	main
  > main:	jr	$31
  > 	.end	main
  > END
  $ as -32 -mdebug ft.s -o ft.o && python3 -m mdebug locals ft.o | grep -E ' st 6 |aux'
    1 one st 6 sc 1 index 0x1 value 0x0
    3 two st 6 sc 1 index 0x3 value 0x8
    5 main st 6 sc 1 index 0x5 value 0x10
    aux 00000000 00000003 0b000000 00000005 0b000000 00000007 00000000
  $ jov -m elf32btsmip -e main -o ft ft.o
  $ zox -batch -ex 'set complaints 10' -ex 'ptype one' -ex 'ptype two' ft
  type = double ()
  type = double ()

Line numbers are packed: a byte holds the change of line in its high nibble and the words it
covers, less one, in its low nibble; a long run of words takes 0x0f bytes, and a long jump of
lines three bytes.

  $ printf '\t.ent p\n\t.set noreorder\np:\taddu $2,$3,$4\n\taddu $2,$3,$4\n#\n\tnop\n\t.end p\n' > a.s
  $ as -32 -mdebug a.s -o a.o && python3 -m mdebug locals a.o | sed -n 1p
  lines 00 10 20 00
  $ { printf '\t.ent p\n\t.set noreorder\np:\tnop\n\t.space 68\n\tnop\n'
  >   for i in $(seq 23); do echo; done; printf '\tnop\n\t.end p\n'; } > b.s
  $ as -32 -mdebug b.s -o b.o && python3 -m mdebug locals b.o | sed -n 1p
  lines 0f 01 20 80 00 18 00 00

COFF symbol descriptions become local symbols with auxiliary entries. An array's dimensions
are given outermost last, and the size of each inner one comes from the outer: grid[3][4] of
ints has high bounds 3 and 2 and elements of 64 and 256 bits. A structure is a block whose end
closes it; a member's offset is in bits; a variable of the structure type refers to the block
through a relative index that is filled in when the block is written.

  $ cat > d.s <<'END'
  > 	.def	grid;	.val	grid;	.scl	2;	.dim	3,4;	.esize	96;	.etype	4;	.endef
  > 	.def	fp;	.val	fp;	.scl	2;	.etype	0x64;	.endef
  > 	.def	point;	.scl	10;	.etype	8;	.esize	8;	.endef
  > 	.def	x;	.val	0;	.scl	8;	.etype	4;	.endef
  > 	.def	y;	.val	4;	.scl	8;	.etype	4;	.endef
  > 	.def	.eos;	.val	8;	.scl	102;	.tag	point;	.esize	8;	.endef
  > 	.def	origin;	.val	origin;	.scl	2;	.tag	point;	.esize	8;	.etype	8;	.endef
  > 	.data
  > 	.globl	grid, origin
  > grid:	.space	96
  > origin:	.space	8
  > END
  $ as -32 -mdebug d.s -o d.o
  $ python3 -m mdebug locals d.o
  lines 
  file 0 lines 0+0
    0 d.s st 11 sc 1 index 0x6 value 0x0
    1 point st 7 sc 11 index 0x5 value 0x8
    2 x st 9 sc 11 index 0xc value 0x0
    3 y st 9 sc 11 index 0xc value 0x20
    4 - st 8 sc 11 index 0x1 value 0x0
    5 d.s st 8 sc 1 index 0x0 value 0x0
    aux 00000000 06000000 fff00000 00000000 00000000 00000003 00000040 fff00000 00000000 00000000 00000002 00000100 06000000 0c000000 fff00001 00000000
  $ python3 -m mdebug show d.o | grep '^external'
  external grid file 0 value 0x0 st 1 sc 2
  external fp file 0 value 0x0 st 1 sc 6
  external origin file 0 value 0x60 st 1 sc 2

MIPS16 code has odd label values, so a procedure's size is rounded up to even. A procedure left
open warns in a file named by .file.

  $ printf '\t.file "odd.c"\n\t.set mips16\n\t.ent p\np:\tmove $2,$3\n\tjr $31\n\t.end p\n\t.ent q\nq:\tnop\n' > odd.s
  $ as -32 -mips16 -mdebug odd.s -o odd.o
  odd.s: Assembler messages:
  odd.s:8: Warning: missing .end or .bend at end of file
  $ python3 -m mdebug locals odd.o | grep ' p '
    1 p st 14 sc 1 index 0x1 value 0x1
    2 p st 8 sc 1 index 0x1 value 0x4

Small common symbols go to .scommon, and are small common in the tables too.

  $ printf '\t.comm small,4\n\t.comm large,100\n' > c.s
  $ as -32 -mdebug -G 8 c.s -o c.o
  $ kodrim -t c.o | grep -E 'small|large'
  00000004 g     O .scommon\t00000004 small (esc)
  00000064       O *COM*\t00000010 large (esc)
  $ python3 -m mdebug show c.o | grep '^external'
  external small file 0 value 0x4 st 1 sc 18
  external large file 0 value 0x64 st 1 sc 17

Damaged directives give warnings and leave the tables sound. A zero dimension that a size would
be divided by, and a storage class beyond the table, are bad debugging information.

  $ cat > bad.s <<'END'
  > start:
  > 	.dim 3
  > 	.scl 2
  > 	.endef
  > 	.def
  > 	.def a
  > 	.def b
  > 	.dim 1,2,3,4,5,6,7
  > 	.dim 1 2
  > 	.scl 112
  > 	.endef
  > 	.def c
  > 	.dim 0,4
  > 	.esize 16
  > 	.endef
  > 	.mask 3,0
  > 	.frame $sp,8,$31
  > 	.end x
  > 	.bend x
  > 	.ent
  > 	.ent p
  > 	.ent q
  > 	.mask 3
  > 	.frame $sp 8
  > p:	nop
  > 	.end nosuch
  > 	.stabn 0x44,0,0x100000,p
  > 	.stabn 0x44,1,1,p
  > END
  $ as -32 -mdebug bad.s -o bad.o
  bad.s: Assembler messages:
  bad.s:2: Warning: .dim pseudo-op used outside of .def/.endef; ignored
  bad.s:3: Warning: .scl pseudo-op used outside of .def/.endef; ignored
  bad.s:4: Warning: .endef pseudo-op used before .def; ignored
  bad.s:5: Warning: empty symbol name in .def; ignored
  bad.s:7: Warning: .def pseudo-op used inside of .def/.endef; ignored
  bad.s:8: Warning: too many .dim entries
  bad.s:9: Warning: badly formed .dim directive
  bad.s:10: Warning: bad COFF debugging information
  bad.s:11: Warning: bad COFF debugging information
  bad.s:15: Warning: bad COFF debugging information
  bad.s:16: Warning: .mask outside of .ent
  bad.s:17: Warning: .frame outside of .ent
  bad.s:18: Warning: .end directive without a preceding .ent directive
  bad.s:19: Warning: .bend directive without a preceding .ent directive
  bad.s:20: Warning: .ent directive has no name
  bad.s:22: Warning: second .ent directive found before .end directive
  bad.s:23: Warning: bad .mask directive
  bad.s:24: Warning: bad .frame directive
  bad.s:26: Warning: .end directive names unknown symbol
  bad.s:27: Warning: .stabn: description field '100000' too big, try a different debug format
  bad.s:27: Warning: line number (1048576) for .stabn directive cannot fit in index field (20 bits)
  bad.s:28: Warning: .stabn: ignoring non-zero other field
  $ python3 -m mdebug show bad.o | sed -n 1p
  magic 0x7009 files 1 procedures 1 symbols 7 externals 2 lines 4 strings 24 relative files 0
  $ printf 'x:\n\t.def x\n\t.etype 0x44\n' | as -mdebug -o t.o
  {standard input}: Assembler messages:
  {standard input}:3: Fatal error: Unrecognized .type argument
  [1]
  $ printf '\t.stabd 0x44,0,1\n' | as -mdebug -o t.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: .stabd is not supported
  [1]

A procedure named after a common symbol still ends where it begins.

  $ printf '\t.comm x,4\n\t.ent x\n\tnop\n\t.end x\n' > common.s
  $ as -32 -mdebug common.s -o common.o
  common.s: Assembler messages:
  common.s:4: Warning: .begin/.bend in different segments
  $ python3 -m mdebug locals common.o | grep ' x '
    1 x st 6 sc 1 index 0x1 value 0x4
    2 x st 8 sc 1 index 0x1 value 0x0

Sizes and dimensions of any value are divided without trapping.

  $ printf 'x:\n\t.def g;\t.val g;\t.scl 2;\t.dim -1,1;\t.esize -0x8000000000000000;\t.etype 4;\t.endef\n' > sizes.s
  $ printf '\t.def h;\t.val h;\t.scl 2;\t.dim -1;\t.esize 0x1000000000000000;\t.etype 4;\t.endef\n' >> sizes.s
  $ as -mdebug sizes.s -o sizes.o && python3 -m mdebug show sizes.o | grep -c '^external'
  3
