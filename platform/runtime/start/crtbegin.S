/* The handle that C++ code passes to __cxa_atexit to name the program, and the start of the
   plain entries of .ctors, .dtors and .fini_array.  Linked before every other object, this file's
   empty tables come first among the plain ones under any script that collects them in the order
   of the inputs, and the linker's standard script puts its .ctors and .dtors first by name;
   crtend.o marks the ends.  Start-up and exit run what lies between, so that no script has to
   name the ends of .ctors and .dtors, and exit finds the entries of a priority in .fini_array,
   which the standard script puts after the plain ones and sim.lds before them. */
#include "abi.h"

	.data
	.p2align	3
	.globl	__dso_handle
	.hidden	__dso_handle
	.type	__dso_handle, @object
	.size	__dso_handle, PTR_SIZE
__dso_handle:
	PTR_WORD	0
	TABLE_BOUND	.ctors, @progbits, __yrc_ctors_begin
	TABLE_BOUND	.dtors, @progbits, __yrc_dtors_begin
	TABLE_BOUND	.fini_array, @fini_array, __yrc_fini_array_begin
