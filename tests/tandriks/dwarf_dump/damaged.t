Damaged sections give warnings and the display goes on where it can: a block longer than its
unit, expressions cut off, an unknown abbreviation, an abbreviation offset beyond its section, a
unit longer than the section, a register number out of all bounds, an instruction cut off by its
entry, an FDE whose CIE does not exist and an FDE longer than the section.

  $ cat > d.s <<'S'
  > 	.section .debug_abbrev,"",@progbits
  > 	.uleb128 1, 0x11
  > 	.byte 1
  > 	.uleb128 0x02, 0x09, 0x03, 0x08, 0, 0
  > 	.uleb128 2, 0x34
  > 	.byte 0
  > 	.uleb128 0x02, 0x0a, 0, 0
  > 	.byte 0
  > 	.section .debug_info,"",@progbits
  > 	.4byte u1_end - u1_version
  > u1_version:
  > 	.2byte 3
  > 	.4byte 0
  > 	.byte 4
  > 	.uleb128 1
  > 	.uleb128 0x7fffffff
  > 	.byte 0x0c, 0x0c
  > u1_end:
  > 	.4byte u2_end - u2_version
  > u2_version:
  > 	.2byte 3
  > 	.4byte 0
  > 	.byte 4
  > 	.uleb128 1
  > 	.uleb128 3
  > 	.byte 0x0c, 0x99, 0xff
  > 	.asciz "n"
  > 	.uleb128 2
  > 	.byte 3, 0x0e
  > 	.uleb128 2
  > 	.byte 1, 0x8f
  > 	.uleb128 9
  > u2_end:
  > 	.4byte u3_end - u3_version
  > u3_version:
  > 	.2byte 3
  > 	.4byte 0x100
  > 	.byte 4
  > 	.uleb128 1
  > u3_end:
  > 	.4byte 0x40
  > 	.2byte 3
  > 	.section .debug_frame,"",@progbits
  > 	.4byte 17
  > 	.4byte 0xffffffff
  > 	.byte 1, 0, 4, 0x7c, 31
  > 	.byte 0x05, 0xff, 0xff, 0xff, 0xff, 0x0f, 1
  > 	.byte 0x0f
  > 	.4byte 12
  > 	.4byte 0x400
  > 	.4byte 0x1000, 0x20
  > 	.4byte 0x40
  > 	.4byte 0
  > S
  $ as -o d.o d.s
  $ kodrim -Wi d.o 2>&1
  
  d.o:     file format elf32-tradbigmips
  
  Contents of the .debug_info section:
  
    Compilation Unit @ offset 0x0:
     Length:        0xf (32-bit)
     Version:       3
     Abbrev Offset: 0
     Pointer Size:  4
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
      < c>   DW_AT_location    :\t (esc)
  kodrim: Warning: Debug info is corrupted, an entry of the CU at 0 runs past its end
    Compilation Unit @ offset 0x13:
     Length:        0x15 (32-bit)
     Version:       3
     Abbrev Offset: 0
     Pointer Size:  4
   <0><1e>: Abbrev Number: 1 (DW_TAG_compile_unit)
      <1f>   DW_AT_location    : 3 byte block: c 99 ff \t(DW_OP_const4u: 0 [truncated expression]) (esc)
      <23>   DW_AT_name        : n\t (esc)
   <1><25>: Abbrev Number: 2 (DW_TAG_variable)
      <26>   DW_AT_location    : 3 byte block: e 2 1 \t(DW_OP_const8u: 0 0 [truncated expression]) (esc)
   <1><2a>: Abbrev Number: 1167
  kodrim: Warning: DIE at offset 2a refers to abbreviation number 1167 which does not exist
  $ kodrim -Wf d.o 2>&1
  
  d.o:     file format elf32-tradbigmips
  
  Contents of the .debug_frame section:
  
  00000000 00000011 ffffffff CIE
    Version:               1
    Augmentation:          ""
    Code alignment factor: 4
    Data alignment factor: -4
    Return address column: 31
  
  kodrim: Warning: The instructions of the entry at 0x0 are cut off at 0x14
    DW_CFA_offset_extended: bad register: r4294967295 at cfa-4
  kodrim: Warning: Invalid CIE pointer 0x000400 in FDE at 0x000015
  
  00000015 0000000c 00000400 FDE cie=00000400 pc=00001000..00001020
  kodrim: Warning: Invalid length 0x000040 in FDE at 0x000025
  
  00000025 00000040 00000000 FDE cie=00000000 pc=00000000..00000000
  
  $ kodrim -WF d.o 2>&1 | grep -A3 CIE
  00000000 00000011 ffffffff CIE "" cf=4 df=-4 ra=31
  kodrim: Warning: The instructions of the entry at 0x0 are cut off at 0x14
    DW_CFA_offset_extended: bad register: r4294967295 at cfa-4
     LOC   CFA      
  --
  kodrim: Warning: Invalid CIE pointer 0x000400 in FDE at 0x000015
  
  00000015 0000000c 00000400 FDE cie=00000400 pc=00001000..00001020
     LOC   CFA      

A file without a byte order cannot have its DWARF shown: that is reported, the next file is still
read, and the status is 1.

  $ echo data > raw.bin
  $ kodrim -b binary -W raw.bin raw.bin
  kodrim: raw.bin: cannot show DWARF sections of a target without a byte order
  kodrim: raw.bin: cannot show DWARF sections of a target without a byte order
  
  raw.bin:     file format binary
  
  
  raw.bin:     file format binary
  
  [1]

An address of a size that no target has ends the program: what came before it is shown.

  $ cat > p.s <<'S'
  > 	.section .debug_abbrev,"",@progbits
  > 	.uleb128 1, 0x11
  > 	.byte 0
  > 	.uleb128 0x03, 0x08, 0x11, 0x01, 0, 0
  > 	.byte 0
  > 	.section .debug_info,"",@progbits
  > 	.4byte 1f - 0f
  > 0:	.2byte 2
  > 	.4byte 0
  > 	.byte 5
  > 	.uleb128 1
  > 	.asciz "u"
  > 	.byte 1, 2, 3, 4, 5
  > 1:
  > S
  $ as -o p.o p.s
  $ kodrim -Wi p.o p.o 2>&1 | tail -3
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
      < c>   DW_AT_name        : u\t (esc)
      < e>   DW_AT_low_pc      :kodrim: Error: Unhandled data length: 5
  $ kodrim -Wi p.o > /dev/null 2>&1
  [1]
