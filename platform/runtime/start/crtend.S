/* The zero word that ends the call-frame records of .eh_frame, and the ends of the plain entries
   of .ctors, .dtors and .fini_array (crtbegin.o marks the starts). */
#include "abi.h"

	.section	.eh_frame, "a", @progbits
	.p2align	2
	.4byte	0

	.section	.ctors, "aw", @progbits
	.p2align	PTR_ALIGN
	.globl	__yrc_ctors_end
	.hidden	__yrc_ctors_end
__yrc_ctors_end:

	.section	.dtors, "aw", @progbits
	.p2align	PTR_ALIGN
	.globl	__yrc_dtors_end
	.hidden	__yrc_dtors_end
__yrc_dtors_end:

	.section	.fini_array, "aw", @fini_array
	.p2align	PTR_ALIGN
	.globl	__yrc_fini_array_end
	.hidden	__yrc_fini_array_end
__yrc_fini_array_end:
