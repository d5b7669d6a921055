/* The tails of _init and _fini, whose heads are in crti.o. */
#include "abi.h"

	.section	.init, "ax", @progbits
	REG_LOAD	$31, 16($sp)
	addiu	$sp, $sp, 32
	jr	$31

	.section	.fini, "ax", @progbits
	REG_LOAD	$31, 16($sp)
	addiu	$sp, $sp, 32
	jr	$31
