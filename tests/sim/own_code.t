A program that stores beside its code, in the page that holds it, and then writes over its own
code: a routine that has not run yet is written, run, written again and run again, and runs as
it is each time. The store does both, first into the data after the code, then over the routine.
It exits with what the two runs of the routine added up.

  $ cat > own.s <<'SOURCE'
  > 	.set	noreorder
  > 	.text
  > 	.globl	__start
  > __start:
  > 	li	$4,0
  > 	la	$11,counter
  > 	jal	store
  > 	li	$10,1
  > 	jal	store
  > 	li	$10,2
  > 	la	$11,patched
  > 	li	$10,0x24840010
  > 	jal	store
  > 	nop
  > 	jal	patched
  > 	nop
  > 	li	$10,0x24840001
  > 	jal	store
  > 	nop
  > 	jal	patched
  > 	nop
  > 	break	1023
  > store:
  > 	jr	$31
  > 	sw	$10,0($11)
  > patched:
  > 	nop
  > 	jr	$31
  > 	nop
  > 	.data
  > counter:
  > 	.word	0
  > SOURCE
  $ as -32 -EB own.s -o own.o
  $ jov -m elf32btsmip -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -e __start own.o -o own
  $ vyn own | grep -E ' (patched|counter)$' | cut -c9-
  80010070 d counter
  80010060 t patched
  $ simrun own
  [17]
  $ zox -nx -batch -ex 'target sim' -ex load -ex run own 2>&1 | tail -1
  Program exited with code 021.

Firmware copies a routine into RAM through the uncached alias and runs it from the cached one,
three times, each time with a larger immediate. One store writes each word at the same place in
each of the four pages of a region, three pages on each time (1, 0, 3, 2 for a word in the second
page), so that after the first run it moves between the pages of data on either side of the two
pages of code. Each run adds what was last written: 40 times 1, 2 and 3.

  $ cat > copy.s <<'SOURCE'
  > 	.set	noreorder
  > 	.set	noat
  > 	.text
  > 	.globl	__start
  > __start:
  > 	li	$4,0
  > 	li	$16,3
  > 	li	$10,0x24840001
  > 	li	$13,0x20000000
  > round:
  > 	la	$11,region
  > 	addu	$12,$11,$13
  > 	li	$9,0x1fb0
  > 	li	$8,160
  > write:
  > 	andi	$14,$9,0x3ffc
  > 	addu	$14,$14,$12
  > 	sw	$10,0($14)
  > 	addiu	$8,$8,-1
  > 	bnez	$8,write
  > 	addiu	$9,$9,0x3001
  > 	li	$1,0x03e00008
  > 	sw	$1,0x2050($12)
  > 	sw	$0,0x2054($12)
  > 	addiu	$14,$11,0x1fb0
  > 	jalr	$14
  > 	nop
  > 	addiu	$10,$10,1
  > 	addiu	$16,$16,-1
  > 	bnez	$16,round
  > 	nop
  > 	break	1023
  > 	.bss
  > 	.align	14
  > region:
  > 	.space	16384
  > SOURCE
  $ as -32 -EB copy.s -o copy.o
  $ jov -m elf32btsmip -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -e __start copy.o -o copy
  $ simrun copy
  [240]

The debugger shows the routine through both aliases, and a watch on a word of it through the
cached one sees the store through the other.

  $ cat > commands <<'COMMANDS'
  > target sim
  > load
  > break round
  > run
  > continue
  > x/2i 0xa0015ffc
  > watch *(int *)0x80016000
  > continue
  > continue
  > info registers a0
  > x/2i 0x80015ffc
  > delete
  > continue
  > COMMANDS
  $ zox -nx -batch -x commands copy 2>&1 | grep -v -e '^Loading' -e '^Transfer rate'
  Connected to the simulator.
  Start address 0x80010000
  Breakpoint 1 at 0x80010014
  
  Breakpoint 1, 0x80010014 in round ()
  
  Breakpoint 1, 0x80010014 in round ()
     0xa0015ffc:\taddiu\ta0,a0,1 (esc)
     0xa0016000:\taddiu\ta0,a0,1 (esc)
  Watchpoint 2: *(int *)0x80016000
  Watchpoint 2: *(int *)0x80016000
  
  Old value = 612630529
  New value = 612630530
  0x80010034 in write ()
  
  Breakpoint 1, 0x80010014 in round ()
  a0: 0x78
     0x80015ffc <region+8188>:\taddiu\ta0,a0,2 (esc)
     0x80016000 <region+8192>:\taddiu\ta0,a0,2 (esc)
  
  Program exited with code 0360.
