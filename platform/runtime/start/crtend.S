/* The zero word that ends the call-frame records of .eh_frame, and the ends of the plain entries
   of .ctors, .dtors and .fini_array (crtbegin.o marks the starts). */
#include "abi.h"

	.section	.eh_frame, "a", @progbits
	.p2align	2
	.4byte	0
	TABLE_BOUND	.ctors, @progbits, __yrc_ctors_end
	TABLE_BOUND	.dtors, @progbits, __yrc_dtors_end
	TABLE_BOUND	.fini_array, @fini_array, __yrc_fini_array_end
