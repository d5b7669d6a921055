# Start-up of a program's own, without the start files: the stack, $gp, main, then exit with
# main's status.
	.text
	.globl	__start
	.globl	_start
__start:
_start:
	lui	$sp, 0x8080
	lui	$gp, %hi(_gp)
	addiu	$gp, $gp, %lo(_gp)
	lui	$25, %hi(main)
	addiu	$25, $25, %lo(main)
	jalr	$25
	move	$4, $2
	lui	$25, %hi(exit)
	addiu	$25, $25, %lo(exit)
	jalr	$25
