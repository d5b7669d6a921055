# Writes a line to the console through the simulator's monitor, then exits with status 0.
	.data
message:
	.ascii	"hello from MIPS\n"
	.set	length, . - message

	.text
	.globl	__start
	.ent	__start
__start:
	li	$4, 1			# standard output
	la	$5, message
	li	$6, length
	li	$2, 0xbfc00040		# the monitor's write service, number 8
	jalr	$2
	move	$4, $0			# the exit status
	break	1023
	.end	__start
