	.section .ov1,"ax"
	.globl f1
f1:	nop
	nop
	.section .ov2,"ax"
	.globl f2
f2:	nop
	nop
	nop
	nop
	.text
	.globl __start
__start:
	nop
	.globl last
last:
	nop
