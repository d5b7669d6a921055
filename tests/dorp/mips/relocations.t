Without PIC a word in small data is one $gp-relative access; others take a %hi/%lo pair. The
choice waits until the section of the symbol is known.

  $ cat > small.s <<'END'
  > 	lw $5,s
  > 	lw $6,big
  > 	la $7,s
  > 	sw $8,later
  > 	.sdata
  > s:	.word 1
  > 	.data
  > big:	.word 2
  > 	.section .sbss,"aw",@nobits
  > later:	.space 4
  > END
  $ as -32 small.s -o small.o && kodrim -dr small.o | sed -n '/^[[:space:]]*[0-9a-f]*:/p' | tr -s '\t' ' '
   0: 8f850000 lw a1,0(gp)
   0: R_MIPS_GPREL16 .sdata
   4: 3c060000 lui a2,0x0
   4: R_MIPS_HI16 .data
   8: 8cc60000 lw a2,0(a2)
   8: R_MIPS_LO16 .data
   c: 27870000 addiu a3,gp,0
   c: R_MIPS_GPREL16 .sdata
   10: af880000 sw t0,0(gp)
   10: R_MIPS_GPREL16 .sbss
  $ as -32 -G 0 small.s -o small.o && kodrim -dr small.o | sed -n '/^[[:space:]]*[0-9a-f]*:/p' | tr -s '\t' ' '
   0: 3c050000 lui a1,0x0
   0: R_MIPS_HI16 .sdata
   4: 8ca50000 lw a1,0(a1)
   4: R_MIPS_LO16 .sdata
   8: 3c060000 lui a2,0x0
   8: R_MIPS_HI16 .data
   c: 8cc60000 lw a2,0(a2)
   c: R_MIPS_LO16 .data
   10: 3c070000 lui a3,0x0
   10: R_MIPS_HI16 .sdata
   14: 24e70000 addiu a3,a3,0
   14: R_MIPS_LO16 .sdata
   18: 3c010000 lui at,0x0
   18: R_MIPS_HI16 .sbss
   1c: ac280000 sw t0,0(at)
   1c: R_MIPS_LO16 .sbss

Under the old ABIs each high part is put in front of its low part in the relocation table: the
nearest one of the same symbol at or above its offset.

  $ printf 'lui $2,%%hi(x+4)\nlw $3,%%lo(x+8)($2)\nlw $4,%%lo(x+4)($2)\n' | as -32 -o hi.o
  $ kodrim -r hi.o | sed -n '/R_MIPS/p'
  00000004 R_MIPS_LO16       x
  00000000 R_MIPS_HI16       x
  00000008 R_MIPS_LO16       x
  $ printf 'lui $2,%%hi(x+4)\nlui $5,%%hi(y)\nnop\nlw $3,%%lo(x+8)($2)\nlw $4,%%lo(y)($5)\n' | as -32 -o hi.o
  $ kodrim -r hi.o | sed -n '/R_MIPS/p'
  00000000 R_MIPS_HI16       x
  0000000c R_MIPS_LO16       x
  00000004 R_MIPS_HI16       y
  00000010 R_MIPS_LO16       y
  $ printf 'lui $2,%%HI(x)\naddiu $2,$2,%%lo(x)\n' | as -32 -o hi.o
  $ kodrim -r hi.o | sed -n '/R_MIPS/p'
  00000000 R_MIPS_HI16       x
  00000004 R_MIPS_LO16       x

Offsets are signed. A %lo below its %hi's offset is no partner, so the %hi keeps its own offset
and the linker adds the two; a %lo above a negative %hi offset is one.

  $ cat > neg.s <<'END'
  > .text
  > .globl __start
  > .ent __start
  > __start:
  > lui $t0,%hi(l1+0x10000)
  > addi $t0,$t0,%lo(l1-4)
  > .end __start
  > .data
  > l1: .word 0
  > END
  $ as -32 neg.s -o neg.o && mnemonics neg.o | head -2
  lui t0,0x1
  addi t0,t0,-4
  $ jov -m elf32btsmip neg.o -o neg && vyn neg | grep ' l1$' && mnemonics neg | head -2
  100100c0 d l1
  lui t0,0x1002
  addi t0,t0,188
  $ printf 'lui $2,%%hi(x-8)\nlui $5,%%hi(y)\naddiu $5,%%lo(y)\nlw $3,%%lo(x+4)($2)\n' | as -32 -o hi.o
  $ kodrim -r hi.o | sed -n '/R_MIPS/p'
  00000004 R_MIPS_HI16       y
  00000008 R_MIPS_LO16       y
  00000000 R_MIPS_HI16       x
  0000000c R_MIPS_LO16       x

Under -KPIC the o32 sequences load addresses from the GOT: a local symbol by its page and %lo,
a global one by its own entry, and calls by their call entry with a reload of $gp.

  $ cat > pic.s <<'END'
  > 	.globl f
  > 	.ent f
  > f:	.frame $sp,32,$31
  > 	.set noreorder
  > 	.cpload $25
  > 	.set reorder
  > 	.cprestore 16
  > 	la $4,local
  > 	la $5,ext
  > 	jal g
  > 	jr $31
  > 	.end f
  > 	.data
  > local:	.word 1
  > END
  $ as -32 -KPIC pic.s -o pic.o && kodrim -dr pic.o | sed -n '/^[[:space:]]*[0-9a-f]*:/p' | tr -s '\t' ' '
   0: 3c1c0000 lui gp,0x0
   0: R_MIPS_HI16 _gp_disp
   4: 279c0000 addiu gp,gp,0
   4: R_MIPS_LO16 _gp_disp
   8: 0399e021 addu gp,gp,t9
   c: afbc0010 sw gp,16(sp)
   10: 8f840000 lw a0,0(gp)
   10: R_MIPS_GOT16 .data
   14: 00000000 nop
   18: 24840000 addiu a0,a0,0
   18: R_MIPS_LO16 .data
   1c: 8f850000 lw a1,0(gp)
   1c: R_MIPS_GOT16 ext
   20: 8f990000 lw t9,0(gp)
   20: R_MIPS_CALL16 g
   24: 00000000 nop
   28: 0320f809 jalr t9
   28: R_MIPS_JALR g
   2c: 00000000 nop
   30: 8fbc0010 lw gp,16(sp)
   34: 03e00008 jr ra
   38: 00000000 nop
   3c: 00000000 nop

n32 composes relocations: .cpsetup's %hi(%neg(%gp_rel(f))) is three relocations at one place.

  $ cat > n32.s <<'END'
  > 	.globl f
  > 	.ent f
  > f:	.set noreorder
  > 	.cpsetup $25,8,f
  > 	.set reorder
  > 	la $4,ext
  > 	la $5,loc+8
  > 	jal g
  > 	.cpreturn
  > 	jr $31
  > 	.end f
  > 	.data
  > loc:	.word 1
  > END
  $ as -n32 -KPIC n32.s -o n32.o && kodrim -dr n32.o | sed -n '/^[[:space:]]*[0-9a-f]*:/p' | tr -s '\t' ' '
   0: ffbc0008 sd gp,8(sp)
   4: 3c1c0000 lui gp,0x0
   4: R_MIPS_GPREL16 f
   4: R_MIPS_SUB *ABS*
   4: R_MIPS_HI16 *ABS*
   8: 279c0000 addiu gp,gp,0
   8: R_MIPS_GPREL16 f
   8: R_MIPS_SUB *ABS*
   8: R_MIPS_LO16 *ABS*
   c: 0399e021 addu gp,gp,t9
   10: 8f840000 lw a0,0(gp)
   10: R_MIPS_GOT_DISP ext
   14: 8f850000 lw a1,0(gp)
   14: R_MIPS_GOT_DISP .data+0x8
   18: 8f990000 lw t9,0(gp)
   18: R_MIPS_CALL16 g
   1c: 0320f809 jalr t9
   1c: R_MIPS_JALR g
   20: 00000000 nop
   24: 03e00008 jr ra
   28: dfbc0008 ld gp,8(sp)
   2c: 00000000 nop

Under o32 only one operator is taken per operand; under n32 three.

  $ printf 'lui $2,%%hi(%%neg(%%gp_rel(x)))\n' | as -32 -o o.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: bad expression
  {standard input}:1: Error: missing ')'
  [1]
  $ printf 'lui $2,%%hi(%%neg(%%gp_rel(x)))\n' | as -n32 -o o.o

With --relax-branch a branch out of reach becomes a branch over a jump, with a warning; one to an
undefined symbol is left to the linker.

  $ printf 'beq $2,$3,far\nbeq $2,$3,undef\n.space 0x20000\nfar: nop\n' | as -32 --relax-branch -o rb.o
  {standard input}: Assembler messages:
  {standard input}:1: Warning: relaxed out-of-range branch into a jump
  $ kodrim -dr rb.o | sed -n '/^[[:space:]]*[0-9a-f]*:/p' | head -7 | tr -s '\t' ' '
   0: 14430002 bne v0,v1,c <far-0x2000c>
   4: 00000000 nop
   8: 08008006 j 20018 <far>
   8: R_MIPS_26 .text
   c: 00000000 nop
   10: 1043ffff beq v0,v1,10 <far-0x20008>
   10: R_MIPS_PC16 undef

A %hi whose value is known only at the end, such as a later constant or a distance, is written
then.

  $ printf 'lui $2,%%hi(K)\nlui $3,%%hi(e-s)\n.data\ns: .space 0x18000\ne:\nK = 0x12348678\n' | as -32 -o hi.o
  $ kodrim -d hi.o | sed -n '/^ *[0-9a-f]*:/p' | head -2 | tr -s '\t' ' '
   0: 3c021235 lui v0,0x1235
   4: 3c030002 lui v1,0x2

A branch relaxed under PIC loads its target into the temporary in force.

  $ printf '.set at=$3\nbeq $2,$4,far\n.space 0x20000\nfar: nop\n' | as -32 -KPIC --relax-branch -o rb.o 2>/dev/null
  $ kodrim -d rb.o | sed -n '/^ *[0-9a-f]*:/p' | head -6 | tr -s '\t' ' '
   0: 14440005 bne v0,a0,18 <far-0x20004>
   4: 00000000 nop
   8: 8f830002 lw v1,2(gp)
   c: 00000000 nop
   10: 2463001c addiu v1,v1,28
   14: 00600008 jr v1
