# The sound object that damaged objects and scripts are linked with: code that calls and refers
# to data, initialised data that points at code, common and local storage, and a small-data item.
	.text
	.globl	__start
	.ent	__start
__start:
	la	$4, table
	lw	$5, 4($4)
	jal	helper
	nop
	b	__start
	nop
	.end	__start

	.globl	helper
	.ent	helper
helper:
	lui	$2, %hi(counter)
	lw	$3, %lo(counter)($2)
	addiu	$3, $3, 1
	jr	$31
	sw	$3, %lo(counter)($2)
	.end	helper

	.data
	.globl	table
table:
	.word	__start, helper, 42
counter:
	.word	0

	.section .rodata
greeting:
	.asciz	"a sound object"

	.sdata
	.globl	small
small:
	.word	7

	.comm	buffer, 64
	.lcomm	scratch, 16
