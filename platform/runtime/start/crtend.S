/* The zero word that ends the call-frame records of .eh_frame. */
	.section	.eh_frame, "a", @progbits
	.p2align	2
	.4byte	0
