In reorder mode a branch takes the instruction before it into its delay slot; a label between
them keeps it in place, and the slot gets a nop.

  $ printf 'addiu $4,$4,1\njr $31\n' | as -n32 -o t.o
  $ mnemonics t.o | head -2
  jr ra
  addiu a0,a0,1
  $ printf 'addiu $4,$4,1\nl: jr $31\n' | as -n32 -o t.o
  $ mnemonics t.o | head -3
  addiu a0,a0,1
  jr ra
  nop

An instruction that writes what the branch reads stays before it; a branch-likely always gets a
nop, since its slot is annulled.

  $ printf 'addiu $4,$4,1\njr $4\n' | as -n32 -o t.o
  $ mnemonics t.o | head -3
  addiu a0,a0,1
  jr a0
  nop
  $ printf 'addiu $2,$2,1\nbeql $2,$3,1f\n1: nop\n' | as -32 -mips2 -o t.o
  $ mnemonics t.o | head -3
  addiu v0,v0,1
  beql v0,v1,0xc
  nop

MIPS I does not interlock loads: a use of the loaded register waits one instruction, and so does
the end of the section. MIPS32 needs no nop.

  $ printf 'lw $2,0($4)\naddu $3,$2,$2\n' | as -32 -mips1 -o t.o
  $ mnemonics t.o | head -3
  lw v0,0(a0)
  nop
  addu v1,v0,v0
  $ printf 'lw $2,0($4)\naddu $3,$5,$5\n' | as -32 -mips1 -o t.o
  $ mnemonics t.o | head -2
  lw v0,0(a0)
  addu v1,a1,a1
  $ printf 'lw $2,0($4)\naddu $3,$2,$2\n' | as -32 -mips32 -o t.o
  $ mnemonics t.o | head -2
  lw v0,0(a0)
  addu v1,v0,v0
  $ printf 'lw $2,0($4)\n.data\n.word 1\n' | as -32 -mips1 -o t.o
  $ mnemonics t.o | head -2
  lw v0,0(a0)
  nop

A listing shows such a nop under the load that needs it, not under the line that follows.

  $ printf 'lw $2,0($4)\naddu $3,$2,$2\naddu $4,$3,$3\n' > load.s
  $ as -32 -mips1 -aln load.s -o t.o
     1 0000 8C820000 	lw $2,0($4)
     1      00000000 
     2 0008 00421821 	addu $3,$2,$2
     3 000c 00632021 	addu $4,$3,$3

In noreorder mode nothing moves. The nops reserved where the region begins shrink to what the
first instructions in it turn out to need.

  $ printf '.set noreorder\nbeq $2,$3,1f\naddiu $2,$2,1\n1: jr $31\nnop\n' | as -32 -o t.o
  $ mnemonics t.o | head -4
  beq v0,v1,0x8
  addiu v0,v0,1
  jr ra
  nop
  $ printf 'lw $2,0($4)\n.set noreorder\naddu $3,$2,$2\n.set reorder\n' | as -32 -mips1 -o t.o
  $ mnemonics t.o | head -3
  lw v0,0(a0)
  nop
  addu v1,v0,v0
  $ printf 'lw $2,0($4)\n.set noreorder\naddu $3,$5,$5\n.set reorder\n' | as -32 -mips1 -o t.o
  $ mnemonics t.o | head -2
  lw v0,0(a0)
  addu v1,a1,a1

A label before the nops that a hazard needs moves with them, so that a branch to it skips them.

  $ printf 'lw $2,0($4)\nl: addu $3,$2,$2\nb l\n' | as -32 -mips1 -o t.o
  $ mnemonics t.o | head -5
  lw v0,0(a0)
  nop
  b 8 <l>
  addu v1,v0,v0

Without optimisation (-O0) every hazard gets its worst case; HI and LO need two instructions
between a read and the next write on MIPS II.

  $ printf 'mflo $2\nmult $4,$5\n' | as -32 -mips2 -o t.o
  $ mnemonics t.o | head -4
  mflo v0
  nop
  nop
  mult a0,a1
  $ printf 'mflo $2\nmult $4,$5\n' | as -32 -mips32 -o t.o
  $ mnemonics t.o | head -2
  mflo v0
  mult a0,a1
  $ printf 'lw $2,0($4)\naddu $3,$5,$5\n' | as -32 -mips1 -O0 -o t.o
  $ mnemonics t.o | head -3
  lw v0,0(a0)
  nop
  addu v1,a1,a1

Coprocessor moves, condition codes and processor errata.

  $ m() { printf "$2\n" | as -32 $1 -o t.o && mnemonics t.o | head -${3:-4} | paste -sd';'; }
  $ m -march=r4000 'mfc1 $2,$f0\naddu $3,$2,$2' 3
  mfc1 v0,$f0;nop;addu v1,v0,v0
  $ m -march=vr4300 'mfc1 $2,$f0\naddu $3,$2,$2' 2
  mfc1 v0,$f0;addu v1,v0,v0
  $ m -mips1 'c.eq.s $f0,$f2\nbc1t 1f\n1: nop' 3
  c.eq.s $f0,$f2;nop;bc1t 0x10
  $ m -mips1 'ctc1 $2,$31\nbc1t 1f\n1: nop' 4
  ctc1 v0,$31;nop;nop;bc1t 0x14
  $ m '-mips32 -mfix-24k' 'eret\naddu $2,$3,$4' 2
  eret;addu v0,v1,a0
  $ m '-mips32 -mfix-24k' 'eret\nb 1f\n1: nop' 3
  eret;nop;b 0x10
  $ m '-mips32 -mfix-vr4130' 'mflo $2\nmult $4,$5' 6
  mflo v0;nop;nop;nop;nop;mult a0,a1
  $ m '-mips32 -mfix-vr4130' 'mflo $2\naddu $6,$7,$8\nmult $4,$5' 6
  mflo v0;addu a2,a3,t0;nop;nop;nop;mult a0,a1
  $ m '-mips32 -mfix-vr4130' 'mflo $2\naddu $6,$2,$8\nmult $4,$5' 3
  mflo v0;addu a2,v0,t0;mult a0,a1
