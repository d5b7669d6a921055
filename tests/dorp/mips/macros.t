A constant takes the fewest instructions that build it.

  $ printf 'li $2,0x12345678\nli $2,0x10000\nli $2,-1\nli $2,0x8000\n' | as -32 -o t.o
  $ mnemonics t.o | head -5
  lui v0,0x1234
  ori v0,v0,0x5678
  lui v0,0x1
  li v0,-1
  li v0,0x8000
  $ printf 'dli $2,0x0000ffff00000000\ndli $2,0x00ffffffffffff00\ndli $2,0xffffffff\n' > d.s
  $ as -64 d.s -o t.o && mnemonics t.o | head -7
  li v0,0xffff
  dsll32 v0,v0,0x0
  li v0,-1
  dsll v0,v0,0x10
  dsrl v0,v0,0x8
  lui v0,0xffff
  dsrl32 v0,v0,0x0
  $ printf 'li $2,0x123456789\n' | as -32 -mips3 -mgp32 -o t.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: Number (0x0000000123456789) larger than 32 bits
  [1]
  $ test -e t.o
  [1]

An address operand too wide for 32-bit addresses is one fault, said once, in every load, store
and cache operation and each of their macro forms: the number named is the operand itself.

  $ for insn in 'lw $2,y' 'lw $4,y($4)' 'sw $2,y' 'lbu $2,y($5)' 'lwl $2,y' 'swr $2,y' \
  >             'ld $2,y' 'sd $2,y($4)' 'lwc1 $f2,y' 'l.d $f2,y' 's.d $f2,y' 'ldc1 $f2,y' \
  >             'lwc2 $2,y' 'cache 1,y' 'll $2,y' 'ulw $2,y' 'ush $2,y' 'lw $2,x+0x123456789'; do
  >   for isa in -mips1 -mips2; do
  >     printf 'y = 0x123456789\n%s\n' "$insn" | as -32 $isa -o t.o 2>&1 | sed 1d
  >   done
  >   printf 'y = 0x123456789\n%s\n' "$insn" | as -n32 -o t.o 2>&1 | sed 1d
  > done | sort | uniq -c
       50 {standard input}:2: Error: Number (0x0000000123456789) larger than 32 bits
        1 {standard input}:2: Error: opcode not supported on this processor: mips1 (mips1) `cache 1,y'
        1 {standard input}:2: Error: opcode not supported on this processor: mips1 (mips1) `ldc1 $f2,y'
        1 {standard input}:2: Error: opcode not supported on this processor: mips1 (mips1) `ll $2,y'
        1 {standard input}:2: Error: opcode not supported on this processor: mips2 (mips2) `cache 1,y'

Immediate arithmetic goes through $at when the constant does not fit; a subtraction accepts
0x8000 because it negates it.

  $ printf 'add $2,$3,0x8000\nadd $2,$3,-0x8000\nsub $2,$3,0x8000\nsub $2,$3,-0x8000\n' | as -32 -o t.o
  $ mnemonics t.o | head -6
  li at,0x8000
  add v0,v1,at
  addi v0,v1,-32768
  addi v0,v1,-32768
  li at,-32768
  sub v0,v1,at

Comparisons with $0 are folded, with a warning where the result is known.

  $ printf 'seq $2,$0,5\nsne $2,$0,5\nbge $2,$0,L\nbgeu $2,$0,L\nbltu $2,$0,L\nbltul $2,$0,L\nL: nop\n' > c.s
  $ as -32 -mips2 c.s -o t.o
  c.s: Assembler messages:
  c.s:1: Warning: Instruction seq: result is always false
  c.s:2: Warning: Instruction sne: result is always true
  c.s:4: Warning: Branch bgeu is always true
  $ mnemonics t.o | head -10
  move v0,zero
  li v0,1
  bgez v0,24 <L>
  nop
  b 24 <L>
  nop
  nop
  bnezl zero,24 <L>
  nop
  nop

bgtu and bleu against the largest unsigned value are known whatever the register holds.

  $ printf 'bgtu $2,0xffffffff,L\nbleu $2,-1,L\nL: nop\n' > u.s
  $ as -32 u.s -o t.o
  u.s: Assembler messages:
  u.s:2: Warning: Branch bleu is always true
  $ mnemonics t.o | head -3
  b 8 <L>
  nop
  nop

Division checks for a zero divisor and for the one overflowing quotient; the branches skip a
fixed number of bytes, so nothing is moved into the sequence.

  $ printf 'div $2,$3,$4\n' | as -32 -o t.o && mnemonics t.o | head -10
  bnez a0,0xc
  div zero,v1,a0
  break 0x7
  li at,-1
  bne a0,at,0x24
  lui at,0x8000
  bne v1,at,0x24
  nop
  break 0x6
  mflo v0
  $ printf 'div $2,$3,$4\n' | as -32 -mips2 --trap -o t.o && mnemonics t.o | head -7
  teq a0,zero,0x7
  div zero,v1,a0
  li at,-1
  bne a0,at,0x18
  lui at,0x8000
  teq v1,at,0x6
  mflo v0
  $ printf 'div $2,$3,$0\ndiv $2,$3,1\ndiv $2,$3,-1\nrem $2,$3,-1\ndivu $2,$3,-1\n' | as -32 -o t.o
  {standard input}: Assembler messages:
  {standard input}:1: Warning: Divide by zero.
  $ mnemonics t.o | head -7
  break 0x7
  move v0,v1
  neg v0,v1
  move v0,zero
  li at,-1
  divu zero,v1,at
  mflo v0

A macro that needs the temporary after .set noat is an error; one that does not is fine.

  $ printf '.set noat\nli $2,0x12345678\nadd $2,$3,0x12345\n' | as -32 -o t.o
  {standard input}: Assembler messages:
  {standard input}:3: Error: Macro used $at after ".set noat"
  [1]

Under .set nomacro a macro of several instructions warns; where relaxation chooses between a
short and a long form, it warns only if the long one is kept, and only then.

  $ printf '.set noreorder\n.set nomacro\nla $2,s\nla $3,b\nli $4,0x12345678\nb 1f\nla $5,b\n1: nop\n.sdata\ns: .word 1\n.data\nb: .word 2\n' | as -32 -o w.o
  {standard input}: Assembler messages:
  {standard input}:5: Warning: Macro instruction expanded into multiple instructions
  {standard input}:4: Warning: Macro instruction expanded into multiple instructions
  {standard input}:7: Warning: Macro instruction expanded into multiple instructions in a branch delay slot

Without doubleword registers a doubleword access is two word accesses through $at, the word at the
lower address first; a floating-point pair on a big-endian target loads that word into the odd
register. A small datum is reached from $gp.

  $ printf 'ld $4,v($5)\nl.d $f4,v\n.data\nv: .word 1,2\n' | as -32 -mips1 -G0 -o t.o
  $ mnemonics t.o | head -7
  lui at,0x0
  addu at,a1,at
  lw a0,0(at)
  lw a1,4(at)
  lui at,0x0
  lwc1 $f5,0(at)
  lwc1 $f4,4(at)
  $ kodrim -r t.o | grep R_MIPS
  00000000 R_MIPS_HI16       .data
  00000008 R_MIPS_LO16       .data
  0000000c R_MIPS_LO16       .data
  00000010 R_MIPS_HI16       .data
  00000014 R_MIPS_LO16       .data
  00000018 R_MIPS_LO16       .data
  $ printf 'sd $4,v\n.sdata\nv: .word 1,2\n' | as -32 -mips1 -o t.o
  $ kodrim -dr t.o | sed -n '/^   0:/,/^   4:/p;/^\t\t\t4:/p'
     0:\taf840000 \tsw\ta0,0(gp) (esc)
  \t\t\t0: R_MIPS_GPREL16\t.sdata (esc)
     4:\taf850004 \tsw\ta1,4(gp) (esc)
  \t\t\t4: R_MIPS_GPREL16\t.sdata (esc)

An unaligned access whose offset needs more than 16 bits builds the address in $at first.

  $ printf 'ulw $4,0x12345($5)\nush $4,-0x12345($5)\n' | as -32 -o t.o && mnemonics t.o | head -10
  lui at,0x1
  ori at,at,0x2345
  addu at,at,a1
  lwl a0,0(at)
  lwr a0,3(at)
  lui at,0xfffe
  ori at,at,0xdcbb
  addu at,at,a1
  sb a0,1(at)
  srl a0,a0,0x8

Without rotate instructions a rotation is two shifts and an or; by a register, the other shift
takes the negated amount.

  $ printf 'ror $2,$3,$4\nrol $2,$3,$4\nror $2,$3,5\n' | as -32 -mips2 -o t.o && mnemonics t.o | head -11
  negu at,a0
  sllv at,v1,at
  srlv v0,v1,a0
  or v0,v0,at
  negu at,a0
  srlv at,v1,at
  sllv v0,v1,a0
  or v0,v0,at
  srl at,v1,0x5
  sll v0,v1,0x1b
  or v0,v0,at
