.loc and .cfi_* read back as written.

  $ cat > dw.s <<'END'
  > 	.file 1 "t.c"
  > 	.text
  > 	.globl f
  > f:
  > 	.cfi_startproc
  > 	.loc 1 3 0
  > 	addiu $sp,$sp,-16
  > 	.cfi_def_cfa_offset 16
  > 	sw $31,12($sp)
  > 	.cfi_offset 31,-4
  > 	.loc 1 4 0
  > 	lw $31,12($sp)
  > 	jr $31
  > 	addiu $sp,$sp,16
  > 	.cfi_endproc
  > END
  $ as -32 -mips32 dw.s -o dw.o
  $ kodrim -Wl dw.o | grep -E 'opcode|Advance'
    Extended opcode 2: set Address to 0x0
    Special opcode 7: advance Address by 0 to 0x0 and Line by 2 to 3
    Special opcode 118: advance Address by 8 to 0x8 and Line by 1 to 4
    Advance PC by 16 to 0x18
    Extended opcode 1: End of Sequence
  $ kodrim -Wf dw.o | sed -n '/FDE/,$p'
  00000014 00000014 00000018 FDE cie=00000000 pc=00000000..00000018
    DW_CFA_advance_loc: 4 to 00000004
    DW_CFA_def_cfa_offset: 16
    DW_CFA_advance_loc: 4 to 00000008
    DW_CFA_offset: r31 at cfa-4
    DW_CFA_nop
  

A source that the compiler names twice, once for the symbol table and once more, by its full
path, for the line table, gets a single file symbol; a numbered .file alone makes one.

  $ printf '\t.file\t"crc.c"\n\t.text\n\t.file\t1 "/src/fw/crc.c"\n\t.loc\t1 2 0\n\tnop\n' > two.s
  $ as -n32 two.s -o two.o && kodrim -t two.o | grep ' df ' | tr -s '\t' ' '
  00000000 l df *ABS* 00000000 crc.c
  $ printf '\t.file\t1 "/src/fw/crc.c"\n\t.loc\t1 2 0\n\tnop\n' | as -n32 -o one.o
  $ kodrim -t one.o | grep ' df ' | tr -s '\t' ' '
  00000000 l df *ABS* 00000000 /src/fw/crc.c
  $ printf 'int crc(int c) { return c * 3; }\n' > crc.c
  $ yrc -g -c crc.c && kodrim -t crc.o | grep ' df ' | tr -s '\t' ' '
  00000000 l df *ABS* 00000000 crc.c

Where the assembler fills a delay slot with the instruction before the branch, the branch's row
moves with the branch, and the slot has no row of its own: a stop by line never lands in it.  The
moved instruction's line is one with the branch's there, whether the lines come from the source or
from .loc.

  $ cat > slot.s <<'END'
  > 	.text
  > f:
  > 	addiu	$sp, $sp, -32
  > 	addiu	$sp, $sp, 32
  > 	jr	$31
  > g:
  > 	addiu	$2, $2, 1
  > 	beq	$4, $5, g
  > 	addiu	$3, $3, 1; bne $4, $0, g
  > END
  $ as -32 --gdwarf2 slot.s -o slot.o && kodrim --dwarf=decodedline slot.o | grep '^slot.s'
  slot.s                                         3                   0
  slot.s                                         5                 0x4
  slot.s                                         8                 0xc
  slot.s                                         9                0x14
  $ kodrim -d slot.o | grep -E '^ +[0-9a-f]+:'
     0:\t27bdffe0 \taddiu\tsp,sp,-32 (esc)
     4:\t03e00008 \tjr\tra (esc)
     8:\t27bd0020 \taddiu\tsp,sp,32 (esc)
     c:\t1085ffff \tbeq\ta0,a1,c <g> (esc)
    10:\t24420001 \taddiu\tv0,v0,1 (esc)
    14:\t1480fffd \tbnez\ta0,c <g> (esc)
    18:\t24630001 \taddiu\tv1,v1,1 (esc)
    1c:\t00000000 \tnop (esc)
  $ cat > loc.s <<'END'
  > 	.file 1 "t.c"
  > 	.text
  > 	.loc 1 7 0
  > 	addiu	$3, $3, 1
  > 	.loc 1 8 0
  > 	jal	g
  > 	.loc 1 9 0
  > 	addiu	$2, $2, 1
  > 	.loc 1 10 0
  > 	b	g
  > END
  $ as -32 loc.s -o loc.o && kodrim --dwarf=decodedline loc.o | grep '^t.c'
  t.c                                            8                   0
  t.c                                           10                 0x8

A .loc of line 0 marks code that belongs to no line; its row stays, whether or not it is a
statement, so that the code does not take the line of the row before it.  A row of line 0 makes
no repeat of the line before it either: line 7 starts again after it.

  $ cat > none.s <<'END'
  > 	.file 1 "t.c"
  > 	.text
  > 	.set noreorder
  > 	.loc 1 7 0
  > 	addiu	$2, $4, 1
  > 	.loc 1 0 0 is_stmt 0
  > 	addiu	$2, $2, 1
  > 	.loc 1 0 0 is_stmt 1
  > 	addiu	$2, $2, 1
  > 	.loc 1 7 0
  > 	jr	$31
  > 	nop
  > END
  $ as -32 none.s -o none.o && kodrim -Wl none.o | sed -n '/Statements/,/End of/p'
   Line Number Statements:
    Extended opcode 2: set Address to 0x0
    Special opcode 11: advance Address by 0 to 0x0 and Line by 6 to 7
    Set is_stmt to 0
    Advance Line by -7 to 0
    Special opcode 61: advance Address by 4 to 0x4 and Line by 0 to 0
    Set is_stmt to 1
    Special opcode 61: advance Address by 4 to 0x8 and Line by 0 to 0
    Special opcode 68: advance Address by 4 to 0xc and Line by 7 to 7
    Advance PC by 8 to 0x14
    Extended opcode 1: End of Sequence
