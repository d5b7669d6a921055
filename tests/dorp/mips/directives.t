.set changes the settings for the lines after it; its mistakes are reported and assembly goes on.

  $ cat > set.s <<'END'
  > 	.set noreorder
  > 	.set noreorder
  > 	.set reorder
  > 	beq $2,$3,1f
  > 	addiu $4,$4,1
  > 1:	.set nomacro
  > 	.set macro
  > 	.set pop
  > 	.set push
  > 	.set noreorder
  > 	.set pop
  > 	.set arch=bogus
  > 	.set mips32
  > 	.set gp=64
  > 	.set x, 4
  > 	.set xyz
  > 	.option pic1
  > 	.option foo
  > 	.set at=$3
  > 	addu $3,$3,$1
  > 	.set at=$nosuch
  > 	.set noat
  > 	addu $1,$1,$1
  > 	.word x
  > END
  $ as -32 set.s -o set.o
  set.s: Assembler messages:
  set.s:6: Error: `noreorder' must be set before `nomacro'
  set.s:8: Error: .set pop with no .set push
  set.s:12: Error: Bad value (bogus) for internal use
  set.s:12: Error: unknown architecture bogus
  set.s:14: Warning: mips32 isa does not support 64-bit registers
  set.s:16: Warning: Tried to set unrecognized symbol: xyz
  
  set.s:17: Error: .option pic1 not supported
  set.s:18: Warning: Unrecognized option "foo"
  set.s:20: Warning: used $3 with ".set at=$3"
  set.s:20: Warning: used $3 with ".set at=$3"
  set.s:21: Error: Unrecognized register name `$nosuch'
  [1]

The settings of a noreorder region, pushed and popped, are left again at the pop: the branch
takes the instruction before it into its slot.

  $ printf '.set push\n.set noreorder\n.set pop\naddiu $4,$4,1\njr $31\n' | as -32 -o t.o
  $ mnemonics t.o | head -2
  jr ra
  addiu a0,a0,1

Data aligns itself and the label before it, until .align 0; .section with numbers is the IRIX
form of type, flags and entry size.

  $ printf '.data\n.byte 1\nw: .word 2\n.align 0\n.byte 3\n.word 4\n' | as -32 -o s.o
  $ section-bytes s.o .data
  01000000 00000002 03000000 04000000
  $ kodrim -t s.o | grep ' w$' | tr -s '\t' ' '
  00000004 l .data 00000000 w
  $ printf '.section .foo,1,3,0,4\n.byte 3\n' | as -32 -o s.o && kodrim -h s.o | grep foo
    5 .foo          00000001  00000000  00000000  00000058  2**0

The attributes may also be words after "#", which here does not start a comment; a word that
names a type sets it, and any other word is warned of. So may the type of .type.

  $ cat > words.s <<'END'
  > .section foo,#alloc,#write # data
  > .word 1
  > .section bar, #bogus
  > .section baz,#alloc,#execinstr,#nobits
  > .section foo,#execinstr
  > END
  $ as -32 words.s -o s.o
  words.s: Assembler messages:
  words.s:3: Warning: unrecognized section attribute
  words.s:5: Warning: ignoring changed section attributes for foo
  $ kodrim -h s.o | grep -A1 ' \(foo\|bar\|baz\) ' | paste - - | tr -s ' \t' ' ' | cut -d' ' -f3,9-
  foo CONTENTS, ALLOC, LOAD, DATA
  bar CONTENTS, READONLY
  baz ALLOC, READONLY, CODE
  $ printf '.type f,#function\n.type o, #object\nf: nop\n.data\no: .word 1\n' | as -32 -o t.o
  $ kodrim -t t.o | grep ' [fo]$' | tr -s '\t' ' '
  00000000 l F .text 00000000 f
  00000000 l O .data 00000000 o

So may the "#" before the parent of .vtable_inherit and the offset of .vtable_entry.

  $ printf '.data\nc: .word 0\n.vtable_inherit c, #p\n.vtable_entry c,#8\n' | as -32 -o v.o
  $ kodrim -r v.o | grep R_MIPS | tr -s ' '
  00000000 R_MIPS_GNU_VTINHERIT p
  00000008 R_MIPS_GNU_VTENTRY c

.globl with a section word marks a function or an object.

  $ printf '.globl f .text\n.globl v .data\n.globl w .nosuch\nf: nop\n.data\nv: .word 1\n' > g.s
  $ as -32 g.s -o g.o
  g.s: Assembler messages:
  g.s:3: Error: .nosuch: no such section
  [1]
  $ printf '.globl f .text\n.globl v .data\nf: nop\n.data\nv: .word 1\n' | as -32 -o g.o
  $ kodrim -t g.o | grep -E ' (f|v)$' | tr -s '\t' ' '
  00000000 g F .text 00000000 f
  00000000 g O .data 00000000 v

Without a section word the symbol is an object, unless it labels code: a global label in code
is disassembled as a local one is, whether its .globl comes before or after it. An explicit
.type still makes data of code, and a symbol that is never defined stays an object.

  $ cat > u.s <<'END'
  > 	.text
  > 	.globl	f
  > f:	addiu	$2,$0,1
  > 	jr	$31
  > 	nop
  > g:	jr	$31
  > 	nop
  > 	.globl	g, v, t, x
  > 	.type	t,@object
  > t:	.word	0x61626364, 0x65666768
  > 	.word	x
  > 	.data
  > v:	.word	1
  > END
  $ as -n32 u.s -o u.o
  $ kodrim -t u.o | grep ' g ' | tr -s '\t' ' '
  00000000 g .text 00000000 f
  0000000c g .text 00000000 g
  00000000 g O .data 00000000 v
  00000018 g O .text 00000000 t
  $ kodrim -t u.o | grep -w x | tr -s '\t' ' '
  00000000 O *UND* 00000000 x
  $ kodrim -d u.o | grep -v '^$'
  u.o:     file format elf32-ntradbigmips
  Disassembly of section .text:
  00000000 <f>:
     0:\t03e00008 \tjr\tra (esc)
     4:\t24020001 \tli\tv0,1 (esc)
     8:\t00000000 \tnop (esc)
  0000000c <g>:
     c:\t03e00008 \tjr\tra (esc)
    10:\t00000000 \tnop (esc)
    14:\t00000000 \tnop (esc)
  00000018 <t>:
    18:\t61626364 65666768 00000000 00000000     abcdefgh........ (esc)
  \t... (esc)

An alias takes the type that its target settles to when the object is written, whether the
alias comes before the .globl or after the label, and whether or not it is global itself.

  $ cat > alias.s <<'END'
  > 	.text
  > 	fl1 = f
  > 	.globl	f, fg
  > f:	nop
  > 	fl2 = f
  > 	fg = f
  > 	dl1 = d
  > 	.data
  > 	.globl	d, dg
  > d:	.word	1
  > 	dl2 = d
  > 	.set	dg, d
  > 	.word	fl1, fl2, dl1, dl2
  > END
  $ as -n32 alias.s -o alias.o
  $ kodrim -t alias.o | grep -v ' d ' | grep '^0' | tr -s '\t' ' '
  00000000 l .text 00000000 fl1
  00000000 l .text 00000000 fl2
  00000000 l O .data 00000000 dl1
  00000000 l O .data 00000000 dl2
  00000000 g .text 00000000 f
  00000000 g .text 00000000 fg
  00000000 g O .data 00000000 d
  00000000 g O .data 00000000 dg

The procedure directives check their order.

  $ printf '.end\n.frame $sp,32,$31\n.ent g\ng: .ent h\n.data\n.ent k\n' | as -32 -o p.o
  {standard input}: Assembler messages:
  {standard input}:1: Warning: .end directive without a preceding .ent directive.
  {standard input}:2: Warning: .frame outside of .ent
  {standard input}:4: Warning: missing .end
  {standard input}:6: Warning: .ent or .aent not in text section.
  {standard input}:6: Warning: missing .end
  {standard input}:6: Warning: missing .end at end of assembly

The number after a procedure's name is read and set aside, however long it is; one that is not a
number is refused.

  $ printf '.text\n.ent f, 99999999999999999999999\nf: nop\n.end f\n.ent g, -0x10\ng: nop\n.end g\n' |
  >   as -32 -o p.o
  $ printf '.text\n.ent f, -x\nf: nop\n.end f\n' | as -32 -o p.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: expected simple number
  {standard input}:2: Warning: invalid number
  {standard input}:2: Error: junk at end of line, first unrecognized character is `x'
   *input_line_pointer == 'x' 0x78
  [1]

PIC directives: .cpload and .cprestore set up and save $gp, .gpword makes a $gp-relative word.

  $ printf '.set noreorder\n.cpload $25\n.set reorder\n.cprestore 0x12345\nl: .gpword l\n.cpadd $4\n' > pic.s
  $ as -32 -KPIC pic.s -o pic.o
  $ kodrim -dr pic.o | sed -n '/^[[:space:]]*[0-9a-f]*:/p' | tr -s '\t' ' '
   0: 3c1c0000 lui gp,0x0
   0: R_MIPS_HI16 _gp_disp
   4: 279c0000 addiu gp,gp,0
   4: R_MIPS_LO16 _gp_disp
   8: 0399e021 addu gp,gp,t9
   c: 3c010001 lui at,0x1
   10: 003d0821 addu at,at,sp
   14: ac3c2345 sw gp,9029(at)
   18: 00000018 mult zero,zero
   18: R_MIPS_GPREL32 .text
   1c: 009c2021 addu a0,a0,gp
  $ printf '.cpload $25\n' | as -32 -KPIC -mno-shared -o pic.o
  {standard input}: Assembler messages:
  {standard input}:1: Warning: .cpload not in noreorder section
  $ kodrim -dr pic.o | sed -n '/^[[:space:]]*[0-9a-f]*:/p' | tr -s '\t' ' '
   0: 3c1c0000 lui gp,0x0
   0: R_MIPS_HI16 __gnu_local_gp
   4: 279c0000 addiu gp,gp,0
   4: R_MIPS_LO16 __gnu_local_gp
  $ printf '.cpload $25\n' | as -n32 -KPIC -o pic.o && kodrim -d pic.o | grep -c lui
  0
  [1]
  $ printf 'l: .gpword l+4\n.dtprelword 4\n.gpword $3\n.dtprelword $3\n' | as -32 -KPIC -o pic.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: Unsupported use of .gpword
  {standard input}:2: Error: Unsupported use of .dtprelword
  {standard input}:3: Error: Unsupported use of .gpword
  {standard input}:4: Error: Unsupported use of .dtprelword
  [1]
  $ printf '.gpdword $3\n.dtpreldword $3\n' | as -64 -KPIC -o pic.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: Unsupported use of .gpdword
  {standard input}:2: Error: Unsupported use of .dtpreldword
  [1]

.weakext makes a name weak, and with a value a weak alias, which cannot redefine a symbol; the
value must be a symbol.

  $ printf '.weakext w2, f\nf: nop\n.weakext f, g\n.weakext bad, 1\n' | as -32 -o wk.o
  {standard input}: Assembler messages:
  {standard input}:3: Error: ignoring attempt to redefine symbol f
  {standard input}:4: Error: bad .weakext directive
  [1]
  $ printf '.weakext w2, f\nf: nop\n' | as -32 -o wk.o && vyn wk.o
  00000000 t f
  00000000 W w2

A name made by .weakref stands for its target, which becomes weak only when it is not defined;
the name itself is never written, cannot be given twice, and cannot refer to itself.

  $ printf '.weakref wr, t\n.word wr\n.weakref wd, d\n.word wd\n.globl d\nd: nop\n' | as -32 -o wr.o
  $ vyn wr.o && kodrim -r wr.o | grep R_MIPS
  00000008 T d
           w t
  00000000 R_MIPS_32         t
  00000004 R_MIPS_32         d
  $ printf '.weakref wr, t\n.weakref wr, u\n.weakref x, x\n' | as -32 -o wr.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: symbol `wr' is already defined
  {standard input}:3: Error: x: would close weakref loop: x => x
  [1]
