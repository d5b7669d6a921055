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
  
