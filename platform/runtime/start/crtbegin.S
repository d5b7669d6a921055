/* The handle that C++ code passes to __cxa_atexit to name the program, and the start of .ctors.
   Linked before every other object, this file's empty .ctors comes first under any script that
   collects .ctors in the order of the inputs, and the linker's standard script puts it first by
   name; crtend.o marks the end.  Start-up runs what lies between, so that no script has to name
   the ends of .ctors. */
#include "abi.h"

	.data
	.p2align	3
	.globl	__dso_handle
	.hidden	__dso_handle
	.type	__dso_handle, @object
	.size	__dso_handle, PTR_SIZE
__dso_handle:
	PTR_WORD	0

	.section	.ctors, "aw", @progbits
	.p2align	PTR_ALIGN
	.globl	__yrc_ctors_begin
	.hidden	__yrc_ctors_begin
__yrc_ctors_begin:
