Entries, lists and line programs written by hand.

  $ cat > i.s <<'S'
  > 	.section .debug_abbrev,"",@progbits
  > 	.uleb128 1, 0x11
  > 	.byte 1
  > 	.uleb128 0x03, 0x08, 0x11, 0x01, 0x55, 0x06, 0, 0
  > 	.uleb128 2, 0x2e
  > 	.byte 1
  > 	.uleb128 0x03, 0x08, 0, 0
  > 	.uleb128 3, 0x34
  > 	.byte 0
  > 	.uleb128 0x02, 0x0a, 0x2222, 0x0b, 0x03, 0x16, 0, 0
  > 	.uleb128 4, 0x34
  > 	.byte 0
  > 	.uleb128 0x02, 0x06, 0, 0
  > 	.byte 0
  > 
  > 	.section .debug_info,"",@progbits
  > 	.4byte u1_end - u1_version
  > u1_version:
  > 	.2byte 4
  > 	.4byte 0
  > 	.byte 4
  > 	.byte 1, 0, 0
  > u1_end:
  > 	.4byte u2_end - u2_version
  > u2_version:
  > 	.2byte 2
  > 	.4byte 0
  > 	.byte 4
  > 	.uleb128 1
  > 	.asciz "u"
  > 	.4byte 0x1000, 0
  > 	.uleb128 2
  > 	.asciz "f"
  > 	.uleb128 3
  > 	.byte 2, 0x91, 0x7c
  > 	.byte 7
  > 	.uleb128 0x08
  > 	.asciz "v"
  > 	.uleb128 4
  > 	.4byte 0
  > 	.byte 0, 0, 0, 0, 0
  > u2_end:
  > 
  > 	.section .debug_loc,"",@progbits
  > 	.4byte 0, 0x10
  > 	.2byte 1
  > 	.byte 0x50
  > 	.4byte 0xffffffff, 0x2000
  > 	.4byte 0, 4
  > 	.2byte 1
  > 	.byte 0x51
  > 	.4byte 0, 0
  > 
  > 	.section .debug_ranges,"",@progbits
  > 	.4byte 0x10, 0x20, 0x30, 0x30
  > 
  > 	.section .debug_line,"",@progbits
  > 	.4byte l_end - l_version
  > l_version:
  > 	.2byte 2
  > 	.4byte l_program - l_header
  > l_header:
  > 	.byte 1, 1, -5, 0, 13
  > 	.byte 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1
  > 	.byte 0
  > 	.asciz "a.c"
  > 	.byte 0, 0, 0, 0
  > l_program:
  > 	.byte 0x14, 0x15
  > l_end:
  > S
  $ as -o i.o i.s

A version 4 unit is skipped; an unknown attribute is named by its code; an indirect form names
the real one; DW_OP_fbreg without a frame base is remarked on; zeros that pad the last unit are
no marker. A location list is followed from its offset, and a base-address entry moves the base
of the entries after it. A range list that runs into the section's end stops there.

  $ kodrim -Wio i.o 2>&1
  
  i.o:     file format elf32-tradbigmips
  
  Contents of the .debug_info section:
  
    Compilation Unit @ offset 0x0:
     Length:        0xa (32-bit)
     Version:       4
     Abbrev Offset: 0
     Pointer Size:  4
  kodrim: Warning: CU at offset 0 contains corrupt or unsupported version number: 4.
    Compilation Unit @ offset 0xe:
     Length:        0x27 (32-bit)
     Version:       2
     Abbrev Offset: 0
     Pointer Size:  4
   <0><19>: Abbrev Number: 1 (DW_TAG_compile_unit)
      <1a>   DW_AT_name        : u\t (esc)
      <1c>   DW_AT_low_pc      : 0x1000\t (esc)
      <20>   DW_AT_ranges      : 0x0\t (esc)
   <1><24>: Abbrev Number: 2 (DW_TAG_subprogram)
      <25>   DW_AT_name        : f\t (esc)
   <2><27>: Abbrev Number: 3 (DW_TAG_variable)
      <28>   DW_AT_location    : 2 byte block: 91 7c \t(DW_OP_fbreg: -4) [without DW_AT_frame_base] (esc)
      <2b>   Unknown AT value: 2222: 7\t (esc)
      <2c>   DW_AT_name        : DW_FORM_string v\t (esc)
   <2><2f>: Abbrev Number: 4 (DW_TAG_variable)
      <30>   DW_AT_location    : 0x0\t(location list) (esc)
  
  Contents of the .debug_loc section:
  
      Offset   Begin    End      Expression
      00000000 00001000 00001010 (DW_OP_reg0)
      00000000 ffffffff 00002000 (base address)
      00000000 00002000 00002004 (DW_OP_reg1)
      00000000 <End of list>
  
  $ kodrim -WR i.o 2>&1
  
  i.o:     file format elf32-tradbigmips
  
  kodrim: Warning: CU at offset 0 contains corrupt or unsupported version number: 4.
  Contents of the .debug_ranges section:
  
      Offset   Begin    End
      00000000 00001010 00001020 
      00000000 00001030 00001030 (start == end)
  kodrim: Warning: Range list starting at offset 0x0 is not terminated.
  

A line range of 0 makes the program unreadable, and it is skipped in both dumps.

  $ kodrim -WlL i.o 2>&1 | grep -v 'has .* args'
  
  i.o:     file format elf32-tradbigmips
  
  kodrim: Warning: CU at offset 0 contains corrupt or unsupported version number: 4.
  Raw dump of debug contents of section .debug_line:
  
    Offset:                      0x0
    Length:                      34
    DWARF Version:               2
    Prologue Length:             26
    Minimum Instruction Length:  1
    Initial value of 'is_stmt':  1
    Line Base:                   -5
    Line Range:                  0
    Opcode Base:                 13
  
   Opcodes:
  
   The Directory Table is empty.
  
   The File Name Table:
    Entry\tDir\tTime\tSize\tName (esc)
    1\t0\t0\t0\ta.c (esc)
  
   Line Number Statements:
  kodrim: Warning: Line range of 0 in the line program at offset 0x0; the program is skipped
  
    Offset:                      0x26
    Length:                      25
    DWARF Version:               2
    Prologue Length:             19
    Minimum Instruction Length:  1
    Initial value of 'is_stmt':  1
    Line Base:                   -5
    Line Range:                  14
    Opcode Base:                 13
  
   Opcodes:
  
   The Directory Table is empty.
  
   The File Name Table is empty.
  
   Line Number Statements:
  
  Decoded dump of debug contents of section .debug_line:
  
  CU: a.c:
  File name                            Line number    Starting address
  kodrim: Warning: Line range of 0 in the line program at offset 0x0; the program is skipped
  
  

With a usable line range the same program runs. A vendor's extended opcode is named when it has a
name and is otherwise told apart as user defined or unknown; its operands are skipped either way.

  $ sed -e 's/1, 1, -5, 0, 13/1, 1, -5, 14, 13/' \
  >   -e 's/\.byte 0x14, 0x15/.byte 0, 1, 0x12, 0, 1, 0x1a, 0, 1, 0x80, 0, 1, 0x20/' i.s | as -o v.o
  $ kodrim -Wl v.o 2>&1 | grep 'Extended opcode'
    Extended opcode 18: DW_LNE_HP_push_context
    Extended opcode 26: UNKNOWN: length 1
    Extended opcode 128: user defined: length 1
    Extended opcode 32: DW_LNE_HP_define_proc

Letters and names that mean nothing are quoted; the rest still count.

  $ kodrim -Wxi i.o 2>&1 | grep -e Warning -e Contents
  kodrim: Warning: Unrecognized debug option 'xi'
  Contents of the .debug_info section:
  kodrim: Warning: CU at offset 0 contains corrupt or unsupported version number: 4.
  $ kodrim --dwarf=info,bogus,str i.o 2>&1 | grep -e Warning -e Contents
  kodrim: Warning: Unrecognized debug option 'bogus,str'
  Contents of the .debug_info section:
  kodrim: Warning: CU at offset 0 contains corrupt or unsupported version number: 4.

A line program is not shown without the information it belongs to.

  $ printf '\t.section .debug_line,"",@progbits\n\t.4byte 0\n' | as -o l.o
  $ kodrim -Wl l.o 2>&1
  
  l.o:     file format elf32-tradbigmips
  
  kodrim: Warning: Unable to load/parse the .debug_info section, so cannot interpret the .debug_line section.

A file whose information cannot be read does not keep the next file from showing its lists.

  $ printf '\t.section .debug_loc,"",@progbits\n\t.4byte 0, 0\n' | as -o lonely.o
  $ kodrim -Wo lonely.o i.o 2>&1 | grep -e Warning -e 'file format' -e DW_OP
  lonely.o:     file format elf32-tradbigmips
  kodrim: Warning: Unable to load/parse the .debug_info section, so cannot interpret the .debug_loc section.
  i.o:     file format elf32-tradbigmips
  kodrim: Warning: CU at offset 0 contains corrupt or unsupported version number: 4.
      00000000 00001000 00001010 (DW_OP_reg0)
      00000000 00002000 00002004 (DW_OP_reg1)
