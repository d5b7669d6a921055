MIPS16 code is found by its symbols and by bit 0 of its addresses, and its frames by reading the
prologue: SAVE says how large the frame is and where the return address and s0 are kept. The
simulator does not run MIPS16 code, so a scripted stub holds the program stopped in the leaf, with
the return address in its caller.

  $ cat > m16.s <<'END'
  > 	.set mips16
  > 	.text
  > 	.globl leaf
  > 	.ent leaf
  > leaf:
  > 	addu $2,$4,$5
  > 	jr $31
  > 	nop
  > 	.end leaf
  > 	.align 2
  > 	.globl mid
  > 	.ent mid
  > mid:
  > 	save $31,$16,32
  > 	move $16,$4
  > 	move $5,$4
  > 	jal leaf
  > 	nop
  > 	addu $2,$2,$16
  > 	restore $31,$16,32
  > 	jr $31
  > 	nop
  > 	.end mid
  > END
  $ echo 'int mid(int); int main(void) { return mid(7) - 21; }' > main.c
  $ as -32 -mips32 -o m16.o m16.s && yrc -g -mabi=32 -T sim.lds main.c m16.o -o m16
  $ stub="target remote | python3 $SUPPORT/scripted_stub.py --width 4 --register pc=80010141"
  $ stub="$stub --register 31=80010153 --register 29=807fff00"
  $ zox -nx -batch -ex 'file m16' -ex 'set trust-readonly-sections on' -ex "$stub" -ex bt \
  >   -ex up -ex 'info frame' -ex 'x/2i $pc' -ex 'break leaf' -ex 'break mid' 2>&1
  0x80010141 in leaf ()
  #0  0x80010141 in leaf ()
  #1  0x80010153 in mid ()
  #2  0x00000000 in ?? ()
  #1  0x80010153 in mid ()
  Stack level 1, frame at 0x807fff20:
   pc = 0x80010153 in mid; saved pc 0x0
   called by frame at 0x807fff20, caller of frame at 0x807fff00
   Arglist at 0x807fff20, args: 
   Locals at 0x807fff20, Previous frame's sp is 0x807fff20
   Saved registers:
    s0 at 0x807fff18, ra at 0x807fff1c, pc at 0x807fff1c
  => 0x80010153 <mid+10>:\tnop (esc)
     0x80010155 <mid+12>:\taddu\tv0,s0 (esc)
  Breakpoint 1 at 0x80010141
  Breakpoint 2 at 0x80010153
