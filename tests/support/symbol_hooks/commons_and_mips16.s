# The symbols that the processor's own handling of symbols concerns: a small common, which
# belongs among the small data, a large one, which does not, and a MIPS16 function.
	.globl __start
	.text
__start:
	lw $2, %gp_rel(small)($28)
	.comm small,4
	.comm large,64
	.set mips16
	.globl g
	.ent g
g:
	jr $31
	nop
	.end g
