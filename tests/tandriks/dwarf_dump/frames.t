Call-frame information written by hand: a remembered state brings back the CFA as well as the
registers, a rule inherited from the CIE is kept until the FDE changes it, and a user-defined
instruction ends its entry.

  $ cat > f.s <<'S'
  > 	.section .debug_frame,"",@progbits
  > cie:	.4byte cie_end - cie_id
  > cie_id:	.4byte 0xffffffff
  > 	.byte 1
  > 	.asciz ""
  > 	.uleb128 4
  > 	.sleb128 -4
  > 	.byte 31
  > 	.byte 0x0c, 29, 0
  > 	.byte 0x90, 1
  > 	.p2align 2
  > cie_end:
  > fde1:	.4byte fde1_end - fde1_id
  > fde1_id: .4byte 0
  > 	.4byte 0x100, 0x40
  > 	.byte 0x41, 0x0e, 32, 0x0a, 0x9f, 2, 0x0e, 48
  > 	.byte 0x41, 0x0b, 0x41, 0x90, 3
  > 	.p2align 2
  > fde1_end:
  > fde2:	.4byte fde2_end - fde2_id
  > fde2_id: .4byte 0
  > 	.4byte 0x200, 0x10
  > 	.byte 0x41, 0x1c, 0x41
  > 	.p2align 2
  > fde2_end:
  > 	.4byte 0
  > S
  $ as -o f.o f.s
  $ kodrim -Wf f.o
  
  f.o:     file format elf32-tradbigmips
  
  Contents of the .debug_frame section:
  
  00000000 00000010 ffffffff CIE
    Version:               1
    Augmentation:          ""
    Code alignment factor: 4
    Data alignment factor: -4
    Return address column: 31
  
    DW_CFA_def_cfa: r29 ofs 0
    DW_CFA_offset: r16 at cfa-4
    DW_CFA_nop
    DW_CFA_nop
  
  00000014 0000001c 00000000 FDE cie=00000000 pc=00000100..00000140
    DW_CFA_advance_loc: 4 to 00000104
    DW_CFA_def_cfa_offset: 32
    DW_CFA_remember_state
    DW_CFA_offset: r31 at cfa-8
    DW_CFA_def_cfa_offset: 48
    DW_CFA_advance_loc: 4 to 00000108
    DW_CFA_restore_state
    DW_CFA_advance_loc: 4 to 0000010c
    DW_CFA_offset: r16 at cfa-12
    DW_CFA_nop
    DW_CFA_nop
    DW_CFA_nop
  
  00000034 00000010 00000000 FDE cie=00000000 pc=00000200..00000210
    DW_CFA_advance_loc: 4 to 00000204
    DW_CFA_??? (User defined call frame op: 0x1c)
  
  00000048 ZERO terminator
  
  
  $ kodrim --dwarf=frames-interp f.o
  
  f.o:     file format elf32-tradbigmips
  
  Contents of the .debug_frame section:
  
  00000000 00000010 ffffffff CIE "" cf=4 df=-4 ra=31
     LOC   CFA      r16   
  00000000 r29+0    c-4   
  
  00000014 0000001c 00000000 FDE cie=00000000 pc=00000100..00000140
     LOC   CFA      r16   ra      
  00000100 r29+0    c-4   u     
  00000104 r29+48   c-4   c-8   
  00000108 r29+32   c-4   u     
  0000010c r29+32   c-12  u     
  
  00000034 00000010 00000000 FDE cie=00000000 pc=00000200..00000210
     LOC   CFA      r16   
  00000200 r29+0    c-4   
    DW_CFA_??? (User defined call frame op: 0x1c)
  00000204 r29+0    c-4   
  
  00000048 ZERO terminator
  
  
