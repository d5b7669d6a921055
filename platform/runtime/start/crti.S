/* The start of every program: the simulator sets no register, so this sets the stack just below
   0x80800000 and $gp from _gp, clears .sbss and .bss (loading skips them, and a second run
   reloads nothing), runs the constructors of .ctors and .init_array, calls main and exits with
   its result.  Every call goes through $25, from which position-independent functions find
   their global offset table.  Also the head of _init and _fini, whose tails are in crtn.o. */
#include "abi.h"

	.text
	.globl	_start
	.type	_start, @function
	.ent	_start
_start:
	lui	$sp, 0x8080
	addiu	$sp, $sp, -64
	lui	$gp, %hi(_gp)
	addiu	$gp, $gp, %lo(_gp)

	lui	$8, %hi(__bss_start)
	addiu	$8, $8, %lo(__bss_start)
	lui	$9, %hi(_end)
	addiu	$9, $9, %lo(_end)
	/* The standard script does not align __bss_start, which small data ending on an odd byte
	   leaves odd: each store clears from $8 to the end of its word, the first one a part. */
.Lclear:
	sltu	$10, $8, $9
	beqz	$10, .Lcleared
	STORE_TO_WORD_END	$0, 0($8)
	ori	$8, $8, 3
	addiu	$8, $8, 1
	b	.Lclear
.Lcleared:

	lui	$25, %hi(_init)
	addiu	$25, $25, %lo(_init)
	jalr	$25

	/* .ctors runs from its end, between the empty .ctors of crtbegin.o and of crtend.o. */
	lui	$16, %hi(__yrc_ctors_begin)
	addiu	$16, $16, %lo(__yrc_ctors_begin)
	lui	$17, %hi(__yrc_ctors_end)
	addiu	$17, $17, %lo(__yrc_ctors_end)
.Lctors:
	beq	$16, $17, .Lctors_done
	addiu	$17, $17, -PTR_SIZE
	PTR_LOAD	$25, 0($17)
	jalr	$25
	b	.Lctors
.Lctors_done:

	lui	$16, %hi(__init_array_start)
	addiu	$16, $16, %lo(__init_array_start)
	lui	$17, %hi(__init_array_end)
	addiu	$17, $17, %lo(__init_array_end)
.Linit_array:
	beq	$16, $17, .Linit_array_done
	PTR_LOAD	$25, 0($16)
	jalr	$25
	addiu	$16, $16, PTR_SIZE
	b	.Linit_array
.Linit_array_done:

	lui	$5, %hi(program_arguments)
	addiu	$5, $5, %lo(program_arguments)
	lui	$25, %hi(main)
	addiu	$25, $25, %lo(main)
	move	$4, $0
	jalr	$25
	move	$4, $2
	lui	$25, %hi(exit)
	addiu	$25, $25, %lo(exit)
	jalr	$25
	.end	_start
	.size	_start, . - _start

	/* The entry of the linker's standard script.  Of a script, the run time needs only what
	   that script defines as well as sim.lds: _gp, __bss_start, _end and the ends of
	   .init_array and .fini_array. */
	.globl	__start
	.type	__start, @function
	.set	__start, _start
	.size	__start, . - _start

	.data
	.p2align	3
	/* argv: no arguments, only the null pointer that ends them. */
program_arguments:
	PTR_WORD	0
	/* The debugger places strings with malloc; it must be linked whether the program uses it
	   or not. */
	.globl	__yrc_debugger_services
__yrc_debugger_services:
	PTR_WORD	malloc
	PTR_WORD	free

	.section	.init, "ax", @progbits
	.globl	_init
	.type	_init, @function
_init:
	addiu	$sp, $sp, -32
	REG_STORE	$31, 16($sp)

	.section	.fini, "ax", @progbits
	.globl	_fini
	.type	_fini, @function
_fini:
	addiu	$sp, $sp, -32
	REG_STORE	$31, 16($sp)
