	.text
.Ltext:
	.globl	main
main:
	.stabs	"main:F1",36,0,0,main
	.stabn	68,0,3,.L1-main
.L1:	jr	$31
	nop
.Lend:
	.stabs	"",36,0,0,.Lend-main
