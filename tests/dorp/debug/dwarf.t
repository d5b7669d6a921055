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
