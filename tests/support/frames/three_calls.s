# Three calls whose frames differ: f1 keeps a frame pointer and grows its stack after its
# prologue; f2 and f3 save their registers at the stack pointer.  Its call-frame directives
# make _start the outermost frame; without them the prologues alone describe the frames.
	.text
	.set	noreorder
	.globl	_start
_start:
	.cfi_startproc
	.cfi_undefined $31
	lui	$sp,0x8080
	jal	f1
	addiu	$sp,$sp,-64
	break
	.cfi_endproc
	jr	$ra
	nop
f1:
	.cfi_startproc
	addiu	$sp,$sp,-32
	.cfi_def_cfa_offset 32
	sd	$ra,24($sp)
	sd	$s8,16($sp)
	.cfi_offset 31,-8
	.cfi_offset 30,-16
	move	$s8,$sp
	.cfi_def_cfa_register 30
	li	$t0,64
	subu	$sp,$sp,$t0
	jal	f2
	nop
	move	$sp,$s8
	ld	$s8,16($sp)
	ld	$ra,24($sp)
	jr	$ra
	addiu	$sp,$sp,32
	.cfi_endproc
f2:
	.cfi_startproc
	addiu	$sp,$sp,-48
	.cfi_def_cfa_offset 48
	sd	$ra,40($sp)
	.cfi_offset 31,-8
	jal	f3
	nop
	ld	$ra,40($sp)
	jr	$ra
	addiu	$sp,$sp,48
	.cfi_endproc
f3:
	.cfi_startproc
	addiu	$sp,$sp,-16
	.cfi_def_cfa_offset 16
	sd	$s0,8($sp)
	.cfi_offset 16,-8
	li	$s0,7
	break
	ld	$s0,8($sp)
	jr	$ra
	addiu	$sp,$sp,16
	.cfi_endproc
