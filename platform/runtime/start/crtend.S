/* The zero word that ends the call-frame records of .eh_frame, and the end of .ctors
   (crtbegin.o marks the start). */
#include "abi.h"

	.section	.eh_frame, "a", @progbits
	.p2align	2
	.4byte	0

	.section	.ctors, "aw", @progbits
	.p2align	PTR_ALIGN
	.globl	__yrc_ctors_end
	.hidden	__yrc_ctors_end
__yrc_ctors_end:
