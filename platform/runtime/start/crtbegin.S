/* The handle that C++ code passes to __cxa_atexit to name the program. */
#include "abi.h"

	.data
	.p2align	3
	.globl	__dso_handle
	.hidden	__dso_handle
	.type	__dso_handle, @object
	.size	__dso_handle, PTR_SIZE
__dso_handle:
	PTR_WORD	0
