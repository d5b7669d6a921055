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
