MIPS16 instructions take their extended form only when the operand needs it; .e and .t ask for
one form.

  $ cat > m.s <<'END'
  > 	.set mips16
  > f:	addiu $2,100
  > 	addiu $2,200
  > 	lw $2,8($3)
  > 	lw $2,6($3)
  > 	lw $2,($3)
  > 	addiu.e $2,4
  > 	addu $2,$3
  > 	move $2,$3
  > 	li $2,0x1234
  > 	jr $31
  > END
  $ as -32 -mips32 m.s -o m.o
  m.s: Assembler messages:
  m.s:7: Warning: extended operand requested but not required
  $ kodrim -d m.o | sed -n '/^ *[0-9a-f]*:/p' | head -11 | tr -s '\t' ' '
   0: 4a64 addiu v0,100
   2: f0c0 4a08 addiu v0,200
   6: 9b42 lw v0,8(v1)
   8: f000 9b46 lw v0,6(v1)
   c: 9b40 lw v0,0(v1)
   e: f000 4a04 addiu v0,4
   12: e269 addu v0,v1
   14: 6743 move v0,v1
   16: f222 6a14 li v0,4660
   1a: e8a0 jrc ra
   1c: 6500 nop
  $ printf '.set mips16\naddiu.t $2,200\n' | as -32 -o t.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: invalid unextended operand value
  [1]

A label in MIPS16 code is marked as such; only -mips16 marks the object.

  $ kodrim -t m.o | grep ' f$' | tr -s '\t' ' '
  00000000 l .text 00000000 0xf0 f
  $ echo nop | as -32 -mips16 -o m16.o && kodrim -p m16.o | grep flags
  private flags = 4001000: [abi=O32] [mips1] [mips16] [not 32bitmode]

Register lists of save, restore, entry and exit.

  $ cat > lists.s <<'END'
  > 	.set mips16
  > g:	save $31,$16,$17,32
  > 	save $31,128
  > 	save $4,$5,$6,$7,32
  > 	save 64,$7
  > 	restore $31,$16,32
  > 	entry $4-$7,$16-$17,$31
  > 	exit $f0-$f1
  > END
  $ as -32 -mips32 lists.s -o lists.o
  $ kodrim -d lists.o | sed -n '/^ *[0-9a-f]*:/p' | head -7 | tr -s '\t' ' '
   0: 64f4 save 32,ra,s0-s1
   2: 64c0 save 128,ra
   4: f00e 6484 save a0-a3,32
   8: f001 6488 save 64,a3
   c: 6464 restore 32,ra,s0
   e: eca9 entry a0-a3,s0-s1,ra
   10: ee09 exit $f0-$f1
  $ printf '.set mips16\nsave $4,$6,32\nsave 12\nsave $31\nentry $f0\n' | as -32 -mips32 -o e.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: invalid arg register list
  {standard input}:3: Error: invalid frame size
  {standard input}:4: Error: missing frame size
  {standard input}:5: Error: invalid register list
  [1]

A branch whose target is beyond the short offset grows its extended form; macros expand into
MIPS16 sequences.

  $ cat > far.s <<'END'
  > 	.set mips16
  > g:	beqz $2,far
  > 	b far
  > 	.space 0x200
  > far:	div $2,$3,$4
  > 	bgt $2,5,far
  > END
  $ as -32 far.s -o far.o
  $ kodrim -d far.o | sed -n '/^ *[0-9a-f]*:/p' | grep -v ' 0000 ' | head -8 | tr -s '\t' ' '
   0: f100 2201 beqz v0,206 <far>
   4: 1100 b 206 <far>
   206: eb9a div zero,v1,a0
   208: 2c01 bnez a0,20c <far+0x6>
   20a: e8e5 break 7
   20c: ea12 mflo v0
   20e: 5206 slti v0,6
   210: 60fa bteqz 206 <far>

An operand left to relaxation must be known in the end: a constant, or for a PC-relative one a
label of the same section.

  $ printf '.set mips16\nf: li $2,K\nb g\nb undef\naddiu $2,$pc,h\nK = 5\n.section .other,"ax"\ng: nop\n.data\nh: .word 1\n' > other.s
  $ as -32 other.s -o other.o
  other.s: Assembler messages:
  other.s:3: Error: PC relative MIPS16 instruction references a different section
  other.s:4: Error: PC relative MIPS16 instruction references a different section
  other.s:5: Error: MIPS16 operand `h' is not a constant
  [1]

Such an operand is reported once, and nothing more is said of its instruction: not its value, nor
its extended form, nor its place in a delay slot.

  $ printf '.set mips16\nlw $2,y-.\nlw.e $3,y\n.set noreorder\njr $31\nlw $4,y\n.set reorder\nli $2,1f\n.data\n1: .word 0\n' > once.s
  $ as -32 once.s -o once.o
  once.s: Assembler messages:
  once.s:2: Error: PC relative MIPS16 instruction references a different section
  once.s:3: Error: PC relative MIPS16 instruction references a different section
  once.s:6: Error: PC relative MIPS16 instruction references a different section
  once.s:8: Error: MIPS16 operand `"1" (instance number 1 of a fb label)' is not a constant
  [1]
  $ printf '.set mips16\n.set noreorder\njr $31\nlw $2,y\n.set reorder\n.space 0x10000\ny: .word 1\n' |
  >   as -32 -o far.o
  {standard input}: Assembler messages:
  {standard input}:4: Error: operand value out of range for instruction
  [1]

The options that select MIPS16 code work before any section exists.

  $ echo nop | as -32 -mips16 -no-mips16 -o n.o && mnemonics n.o | head -1
  nop

A listing starts a frag for each line, and the instruction before a jump still moves into its
delay slot from the frag before, as it does without one.

  $ printf '.set mips16\nf:\naddu $2,$3,$4\njr $31\naddu $4,$5,$6\njalr $2\n' > listed.s
  $ as -32 listed.s -o plain.o && as -32 -al=listed.lst listed.s -o listed.o && cmp plain.o listed.o
  $ mnemonics listed.o | head -4
  jr ra
  addu v0,v1,a0
  jalr v0
  addu a0,a1,a2

A change between MIPS16 and normal code starts the hazard history afresh, as the two modes'
instructions follow other rules: whatever instruction comes before the change, and whatever
follows it, the line assembles. Nops reserved before a noreorder region stay whole when the
code after them is of the other mode.

  $ for before in 'b 1f' 'lw $2,0($3)' 'jr $31' 'jal f' 'mflo $2' 'move $2,$3'; do
  >   for after in nop '.word 0' 'addu $4,$2,$2' '.align 2' 'mtlo $2'; do
  >     printf '\t.set mips16\nf:\t%s\n\t.set nomips16\n\t%s\n1:\n' "$before" "$after" > m.s
  >     as -32 m.s -o m.o || echo "$before, then $after: status $?"
  >   done
  > done
  $ printf '\tlw $2,0($3)\n\t.set noreorder\n\t.set mips16\n\taddu $4,$2,$3\n' > r.s
  $ as -32 r.s -o r.o && section-bytes r.o .text
  8c620000 00000000 e2716500 65006500
