The other sections, written by hand: a 64-bit unit, a second information section that is shown
from its own contents, strings, address ranges with their padding, public names, macros, and an
".eh_frame" FDE whose CIE gives a pc-relative encoding.

  $ cat > e.s <<'S'
  > 	.section .debug_abbrev,"",@progbits
  > 	.uleb128 1, 0x11
  > 	.byte 0
  > 	.uleb128 0x03, 0x0e, 0x13, 0x05, 0x3e, 0x0b, 0, 0
  > 	.byte 0
  > 	.section .debug_str,"MS",@progbits,1
  > 	.asciz "unit"
  > 	.byte 0x7f, 0x80, 0
  > 	.section .debug_info,"",@progbits
  > 	.4byte 0xffffffff
  > 	.8byte u1_end - u1_version
  > u1_version:
  > 	.2byte 3
  > 	.8byte 0
  > 	.byte 4
  > 	.uleb128 1
  > 	.8byte 0
  > 	.2byte 0x8001
  > 	.byte 0x85
  > u1_end:
  > 	.section .gnu.linkonce.wi.second,"",@progbits
  > 	.4byte u2_end - u2_version
  > u2_version:
  > 	.2byte 2
  > 	.4byte 0
  > 	.byte 4
  > 	.uleb128 1
  > 	.4byte 0
  > 	.2byte 0x9999
  > 	.byte 0x7
  > u2_end:
  > 	.section .debug_aranges,"",@progbits
  > 	.4byte ar_end - ar_version
  > ar_version:
  > 	.2byte 2
  > 	.4byte 0
  > 	.byte 4, 0
  > 	.4byte 0
  > 	.4byte 0x1000, 0x40
  > 	.4byte 0, 0
  > ar_end:
  > 	.4byte ar2_end - ar2_version
  > ar2_version:
  > 	.2byte 2
  > 	.4byte 0x30
  > 	.byte 3, 0
  > ar2_end:
  > 	.section .debug_pubnames,"",@progbits
  > 	.4byte pn_end - pn_version
  > pn_version:
  > 	.2byte 2
  > 	.4byte 0, 0x30
  > 	.4byte 0x1e
  > 	.asciz "main"
  > 	.4byte 0x2a
  > 	.asciz "helper"
  > 	.4byte 0
  > pn_end:
  > 	.section .debug_macinfo,"",@progbits
  > 	.byte 3
  > 	.uleb128 0, 1
  > 	.byte 1
  > 	.uleb128 2
  > 	.asciz "N 4"
  > 	.byte 2
  > 	.uleb128 9
  > 	.asciz "N"
  > 	.byte 0xff
  > 	.uleb128 7
  > 	.asciz "vendor"
  > 	.byte 4, 0
  > 	.section .eh_frame,"a",@progbits
  > eh_frame_start:
  > 	.4byte cie_end - cie_id
  > cie_id:	.4byte 0
  > 	.byte 1
  > 	.asciz "zR"
  > 	.uleb128 4
  > 	.sleb128 -4
  > 	.byte 31
  > 	.uleb128 1
  > 	.byte 0x1b
  > 	.byte 0x0c, 29, 0
  > 	.p2align 2
  > cie_end:
  > 	.4byte fde_end - fde_id
  > fde_id:	.4byte fde_id - eh_frame_start
  > 	.4byte 0x100
  > 	.4byte 0x20
  > 	.uleb128 0
  > 	.byte 0x44, 0x0e, 16
  > 	.p2align 2
  > fde_end:
  > 	.4byte 0
  > S
  $ as -o e.o e.s
  $ kodrim -Wiasrpmf e.o 2>&1
  
  e.o:     file format elf32-tradbigmips
  
  Contents of the .debug_abbrev section:
  
    Number TAG
     1      DW_TAG_compile_unit    [no children]
      DW_AT_name         DW_FORM_strp
      DW_AT_language     DW_FORM_data2
      DW_AT_encoding     DW_FORM_data1
  
  Contents of the .debug_str section:
  
    0x00000000 756e6974 007f8000                   unit.\x7f.. (esc)
  
  Contents of the .debug_info section:
  
    Compilation Unit @ offset 0x0:
     Length:        0x17 (64-bit)
     Version:       3
     Abbrev Offset: 0
     Pointer Size:  4
   <0><17>: Abbrev Number: 1 (DW_TAG_compile_unit)
      <18>   DW_AT_name        : (indirect string, offset: 0x0): unit\t (esc)
      <20>   DW_AT_language    : 32769\t(MIPS assembler) (esc)
      <22>   DW_AT_encoding    : 133\t(HP_imaginary_float80) (esc)
  
  Contents of the .debug_info section:
  
    Compilation Unit @ offset 0x0:
     Length:        0xf (32-bit)
     Version:       2
     Abbrev Offset: 0
     Pointer Size:  4
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
      < c>   DW_AT_name        : (indirect string, offset: 0x0): unit\t (esc)
      <10>   DW_AT_language    : 39321\t(implementation defined: 9999) (esc)
      <12>   DW_AT_encoding    : 7\t(unsigned) (esc)
  
  Contents of the .debug_aranges section:
  
    Length:                   28
    Version:                  2
    Offset into .debug_info:  0x0
    Pointer Size:             4
    Segment Size:             0
  
      Address    Length
      00001000 00000040 
      00000000 00000000 
  kodrim: Warning: .debug_info offset of 0x30 in .debug_aranges section does not point to a CU header.
    Length:                   8
    Version:                  2
    Offset into .debug_info:  0x30
    Pointer Size:             3
    Segment Size:             0
  kodrim: Warning: Pointer size + Segment size is not a power of two.
  
  Contents of the .debug_pubnames section:
  
    Length:                              34
    Version:                             2
    Offset into .debug_info section:     0x0
    Size of area in .debug_info section: 48
  
      Offset\tName (esc)
      1e    \tmain (esc)
      2a    \thelper (esc)
  
  Contents of the .debug_macinfo section:
  
   DW_MACINFO_start_file - lineno: 0 filenum: 1
   DW_MACINFO_define - lineno : 2 macro : N 4
   DW_MACINFO_undef - lineno : 9 macro : N
   DW_MACINFO_vendor_ext - constant : 7 string : vendor
   DW_MACINFO_end_file
  Contents of the .eh_frame section:
  
  00000000 00000010 00000000 CIE
    Version:               1
    Augmentation:          "zR"
    Code alignment factor: 4
    Data alignment factor: -4
    Return address column: 31
    Augmentation data:     1b
  
    DW_CFA_def_cfa: r29 ofs 0
  
  00000014 00000010 00000018 FDE cie=00000000 pc=0000011c..0000013c
    DW_CFA_advance_loc: 16 to 0000012c
    DW_CFA_def_cfa_offset: 16
  
  00000028 ZERO terminator
  
  
  $ kodrim -WF e.o 2>&1 | sed -n "/eh_frame/,\$p"
  Contents of the .eh_frame section:
  
  00000000 00000010 00000000 CIE "zR" cf=4 df=-4 ra=31
     LOC   CFA      
  00000000 r29+0    
  
  00000014 00000010 00000018 FDE cie=00000000 pc=0000011c..0000013c
     LOC   CFA      
  0000011c r29+0    
  0000012c r29+16   
  
  00000028 ZERO terminator
  
  
