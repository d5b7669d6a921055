/* Register and pointer widths of the three ABIs, for the start files. */
#if defined(__mips_n64)
#define PTR_LOAD ld
#define PTR_SIZE 8
#define PTR_ALIGN 3
#define PTR_WORD .8byte
#else
#define PTR_LOAD lw
#define PTR_SIZE 4
#define PTR_ALIGN 2
#define PTR_WORD .4byte
#endif

#if defined(__mips_o32)
#define REG_STORE sw
#define REG_LOAD lw
#else
#define REG_STORE sd
#define REG_LOAD ld
#endif

/* Stores a register's bytes from an address to the end of its word. */
#if defined(__MIPSEB__)
#define STORE_TO_WORD_END swl
#else
#define STORE_TO_WORD_END swr
#endif

/* Marks an end of the plain entries of a table of constructors or destructors: an empty piece of
   the table, aligned as its entries, with a hidden label. Assembly, which the formatter does not
   read. */
/* clang-format off */
	.macro	TABLE_BOUND table, kind, label
	.section	\table, "aw", \kind
	.p2align	PTR_ALIGN
	.globl	\label
	.hidden	\label
\label:
	.endm
