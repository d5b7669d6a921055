A compiled C file shows its entries, lines and frames with no warning, for n32 and n64.

  $ cat > x.c <<'C'
  > struct point { int x; int y; };
  > static int total;
  > int add(struct point *p, int k) {
  >   int s = p->x + p->y + k;
  >   total += s;
  >   return s;
  > }
  > int main(void) { struct point p = {1, 2}; return add(&p, 3); }
  > C
  $ compile() { yrc -g -fdebug-prefix-map=$PWD=/src "$@"; }
  $ compile -c x.c -o x.o
  $ compile -mabi=64 -c x.c -o x64.o

The producer's name is the host compiler's.

  $ show() { kodrim "$@" 2>&1 | sed -e 's/\(DW_AT_producer *: (indirect string, offset: 0x0):\).*/\1 .../'; }

The entries, with their annotations and decoded location expressions.

  $ show -Wi x.o
  
  x.o:     file format elf32-ntradbigmips
  
  Contents of the .debug_info section:
  
    Compilation Unit @ offset 0x0:
     Length:        0xcf (32-bit)
     Version:       3
     Abbrev Offset: 0
     Pointer Size:  4
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
      < c>   DW_AT_producer    : (indirect string, offset: 0x0): ...
      <10>   DW_AT_language    : 12\t(ANSI C99) (esc)
      <12>   DW_AT_name        : (indirect string, offset: 0x1c): x.c\t (esc)
      <16>   DW_AT_stmt_list   : 0x0\t (esc)
      <1a>   DW_AT_comp_dir    : (indirect string, offset: 0x20): /src\t (esc)
      <1e>   DW_AT_low_pc      : 0x0\t (esc)
      <22>   DW_AT_high_pc     : 0xcc\t (esc)
   <1><26>: Abbrev Number: 2 (DW_TAG_variable)
      <27>   DW_AT_name        : (indirect string, offset: 0x25): total\t (esc)
      <2b>   DW_AT_type        : <0x37>\t (esc)
      <2f>   DW_AT_decl_file   : 1\t (esc)
      <30>   DW_AT_decl_line   : 2\t (esc)
      <31>   DW_AT_location    : 5 byte block: 3 0 0 0 0 \t(DW_OP_addr: 0) (esc)
   <1><37>: Abbrev Number: 3 (DW_TAG_base_type)
      <38>   DW_AT_name        : (indirect string, offset: 0x2b): int\t (esc)
      <3c>   DW_AT_encoding    : 5\t(signed) (esc)
      <3d>   DW_AT_byte_size   : 4\t (esc)
   <1><3e>: Abbrev Number: 4 (DW_TAG_subprogram)
      <3f>   DW_AT_low_pc      : 0x0\t (esc)
      <43>   DW_AT_high_pc     : 0x70\t (esc)
      <47>   DW_AT_frame_base  : 2 byte block: 8e 0 \t(DW_OP_breg30: 0) (esc)
      <4a>   DW_AT_name        : (indirect string, offset: 0x2f): add\t (esc)
      <4e>   DW_AT_decl_file   : 1\t (esc)
      <4f>   DW_AT_decl_line   : 3\t (esc)
      <50>   DW_AT_prototyped  : 1\t (esc)
      <51>   DW_AT_type        : <0x37>\t (esc)
      <55>   DW_AT_external    : 1\t (esc)
   <2><56>: Abbrev Number: 10 (DW_TAG_formal_parameter)
      <57>   DW_AT_location    : 0x0\t(location list) (esc)
      <5b>   DW_AT_name        : (indirect string, offset: 0x38): p\t (esc)
      <5f>   DW_AT_decl_file   : 1\t (esc)
      <60>   DW_AT_decl_line   : 3\t (esc)
      <61>   DW_AT_type        : <0xac>\t (esc)
   <2><65>: Abbrev Number: 10 (DW_TAG_formal_parameter)
      <66>   DW_AT_location    : 0x14\t(location list) (esc)
      <6a>   DW_AT_name        : (indirect string, offset: 0x44): k\t (esc)
      <6e>   DW_AT_decl_file   : 1\t (esc)
      <6f>   DW_AT_decl_line   : 3\t (esc)
      <70>   DW_AT_type        : <0x37>\t (esc)
   <2><74>: Abbrev Number: 11 (DW_TAG_variable)
      <75>   DW_AT_location    : 0x28\t(location list) (esc)
      <79>   DW_AT_name        : (indirect string, offset: 0x46): s\t (esc)
      <7d>   DW_AT_decl_file   : 1\t (esc)
      <7e>   DW_AT_decl_line   : 4\t (esc)
      <7f>   DW_AT_type        : <0x37>\t (esc)
   <1><84>: Abbrev Number: 4 (DW_TAG_subprogram)
      <85>   DW_AT_low_pc      : 0x70\t (esc)
      <89>   DW_AT_high_pc     : 0xcc\t (esc)
      <8d>   DW_AT_frame_base  : 2 byte block: 8e 0 \t(DW_OP_breg30: 0) (esc)
      <90>   DW_AT_name        : (indirect string, offset: 0x33): main\t (esc)
      <94>   DW_AT_decl_file   : 1\t (esc)
      <95>   DW_AT_decl_line   : 8\t (esc)
      <96>   DW_AT_prototyped  : 1\t (esc)
      <97>   DW_AT_type        : <0x37>\t (esc)
      <9b>   DW_AT_external    : 1\t (esc)
   <2><9c>: Abbrev Number: 11 (DW_TAG_variable)
      <9d>   DW_AT_location    : 0x3c\t(location list) (esc)
      <a1>   DW_AT_name        : (indirect string, offset: 0x38): p\t (esc)
      <a5>   DW_AT_decl_file   : 1\t (esc)
      <a6>   DW_AT_decl_line   : 8\t (esc)
      <a7>   DW_AT_type        : <0xb1>\t (esc)
   <1><ac>: Abbrev Number: 7 (DW_TAG_pointer_type)
      <ad>   DW_AT_type        : <0xb1>\t (esc)
   <1><b1>: Abbrev Number: 8 (DW_TAG_structure_type)
      <b2>   DW_AT_name        : (indirect string, offset: 0x3e): point\t (esc)
      <b6>   DW_AT_byte_size   : 8\t (esc)
      <b7>   DW_AT_decl_file   : 1\t (esc)
      <b8>   DW_AT_decl_line   : 1\t (esc)
   <2><b9>: Abbrev Number: 9 (DW_TAG_member)
      <ba>   DW_AT_name        : (indirect string, offset: 0x3a): x\t (esc)
      <be>   DW_AT_type        : <0x37>\t (esc)
      <c2>   DW_AT_decl_file   : 1\t (esc)
      <c3>   DW_AT_decl_line   : 1\t (esc)
      <c4>   DW_AT_data_member_location: 0\t (esc)
   <2><c5>: Abbrev Number: 9 (DW_TAG_member)
      <c6>   DW_AT_name        : (indirect string, offset: 0x3c): y\t (esc)
      <ca>   DW_AT_type        : <0x37>\t (esc)
      <ce>   DW_AT_decl_file   : 1\t (esc)
      <cf>   DW_AT_decl_line   : 1\t (esc)
      <d0>   DW_AT_data_member_location: 4\t (esc)
  
  $ show -Wa x.o | head -12
  
  x.o:     file format elf32-ntradbigmips
  
  Contents of the .debug_abbrev section:
  
    Number TAG
     1      DW_TAG_compile_unit    [has children]
      DW_AT_producer     DW_FORM_strp
      DW_AT_language     DW_FORM_data2
      DW_AT_name         DW_FORM_strp
      DW_AT_stmt_list    DW_FORM_data4
      DW_AT_comp_dir     DW_FORM_strp

The raw and the decoded line programs.

  $ show --dwarf=rawline,decodedline x.o
  
  x.o:     file format elf32-ntradbigmips
  
  Raw dump of debug contents of section .debug_line:
  
    Offset:                      0x0
    Length:                      109
    DWARF Version:               2
    Prologue Length:             31
    Minimum Instruction Length:  1
    Initial value of 'is_stmt':  1
    Line Base:                   -5
    Line Range:                  14
    Opcode Base:                 13
  
   Opcodes:
    Opcode 1 has 0 args
    Opcode 2 has 1 args
    Opcode 3 has 1 args
    Opcode 4 has 1 args
    Opcode 5 has 1 args
    Opcode 6 has 0 args
    Opcode 7 has 0 args
    Opcode 8 has 0 args
    Opcode 9 has 1 args
    Opcode 10 has 0 args
    Opcode 11 has 0 args
    Opcode 12 has 1 args
  
   The Directory Table:
    /src
  
   The File Name Table:
    Entry\tDir\tTime\tSize\tName (esc)
    1\t1\t0\t0\tx.c (esc)
  
   Line Number Statements:
    Extended opcode 2: set Address to 0x0
    Special opcode 7: advance Address by 0 to 0x0 and Line by 2 to 3
    Set column to 11
    Set prologue_end to true
    Advance PC by 36 to 0x24
    Special opcode 6: advance Address by 0 to 0x24 and Line by 1 to 4
    Set column to 14
    Set is_stmt to 0
    Special opcode 61: advance Address by 4 to 0x28 and Line by 0 to 4
    Set column to 21
    Special opcode 61: advance Address by 4 to 0x2c and Line by 0 to 4
    Set column to 16
    Special opcode 61: advance Address by 4 to 0x30 and Line by 0 to 4
    Set column to 25
    Special opcode 61: advance Address by 4 to 0x34 and Line by 0 to 4
    Set column to 23
    Special opcode 61: advance Address by 4 to 0x38 and Line by 0 to 4
    Set column to 7
    Special opcode 61: advance Address by 4 to 0x3c and Line by 0 to 4
    Set column to 12
    Set is_stmt to 1
    Special opcode 62: advance Address by 4 to 0x40 and Line by 1 to 5
    Set column to 9
    Set is_stmt to 0
    Special opcode 61: advance Address by 4 to 0x44 and Line by 0 to 5
    Set column to 10
    Set is_stmt to 1
    Special opcode 230: advance Address by 16 to 0x54 and Line by 1 to 6
    Set column to 3
    Set is_stmt to 0
    Special opcode 61: advance Address by 4 to 0x58 and Line by 0 to 6
    Set column to 0
    Set is_stmt to 1
    Advance PC by constant 17 to 0x69
    Special opcode 105: advance Address by 7 to 0x70 and Line by 2 to 8
    Set column to 31
    Set prologue_end to true
    Advance PC by constant 17 to 0x81
    Special opcode 47: advance Address by 3 to 0x84 and Line by 0 to 8
    Set column to 50
    Set is_stmt to 0
    Advance PC by constant 17 to 0x95
    Special opcode 159: advance Address by 11 to 0xa0 and Line by 0 to 8
    Set column to 43
    Special opcode 229: advance Address by 16 to 0xb0 and Line by 0 to 8
    Advance PC by 28 to 0xcc
    Extended opcode 1: End of Sequence
  
  
  Decoded dump of debug contents of section .debug_line:
  
  CU: /src/x.c:
  File name                            Line number    Starting address
  x.c                                            3                   0
  x.c                                            4                0x24
  x.c                                            4                0x28
  x.c                                            4                0x2c
  x.c                                            4                0x30
  x.c                                            4                0x34
  x.c                                            4                0x38
  x.c                                            4                0x3c
  x.c                                            5                0x40
  x.c                                            5                0x44
  x.c                                            6                0x54
  x.c                                            6                0x58
  x.c                                            8                0x70
  x.c                                            8                0x84
  x.c                                            8                0xa0
  x.c                                            8                0xb0
  

Frames in both forms; the n64 CIE has a 64-bit identifier of all ones and is still a CIE.

  $ show -Wf x.o
  
  x.o:     file format elf32-ntradbigmips
  
  Contents of the .debug_frame section:
  
  00000000 0000000c ffffffff CIE
    Version:               1
    Augmentation:          ""
    Code alignment factor: 1
    Data alignment factor: -4
    Return address column: 31
  
    DW_CFA_def_cfa_register: r29
    DW_CFA_nop
  
  00000010 00000024 00000000 FDE cie=00000000 pc=00000000..00000070
    DW_CFA_advance_loc: 4 to 00000004
    DW_CFA_def_cfa_offset: 32
    DW_CFA_advance_loc: 8 to 0000000c
    DW_CFA_offset: r31 at cfa-8
    DW_CFA_offset: r30 at cfa-16
    DW_CFA_advance_loc: 4 to 00000010
    DW_CFA_def_cfa_register: r30
    DW_CFA_advance_loc1: 76 to 0000005c
    DW_CFA_def_cfa_register: r29
    DW_CFA_advance_loc: 4 to 00000060
    DW_CFA_restore: r30
    DW_CFA_advance_loc: 4 to 00000064
    DW_CFA_restore: r31
    DW_CFA_advance_loc: 4 to 00000068
    DW_CFA_def_cfa_offset: 0
    DW_CFA_nop
    DW_CFA_nop
  
  00000038 00000024 00000000 FDE cie=00000000 pc=00000070..000000cc
    DW_CFA_advance_loc: 4 to 00000074
    DW_CFA_def_cfa_offset: 32
    DW_CFA_advance_loc: 8 to 0000007c
    DW_CFA_offset: r31 at cfa-8
    DW_CFA_offset: r30 at cfa-16
    DW_CFA_advance_loc: 4 to 00000080
    DW_CFA_def_cfa_register: r30
    DW_CFA_advance_loc: 56 to 000000b8
    DW_CFA_def_cfa_register: r29
    DW_CFA_advance_loc: 4 to 000000bc
    DW_CFA_restore: r30
    DW_CFA_advance_loc: 4 to 000000c0
    DW_CFA_restore: r31
    DW_CFA_advance_loc: 4 to 000000c4
    DW_CFA_def_cfa_offset: 0
    DW_CFA_nop
    DW_CFA_nop
    DW_CFA_nop
  
  $ show -WF x64.o
  
  x64.o:     file format elf64-tradbigmips
  
  Contents of the .debug_frame section:
  
  00000000 00000014 ffffffffffffffff CIE "" cf=1 df=-4 ra=31
     LOC           CFA      
  0000000000000000 r29+0    
  
  00000020 00000034 00000000 FDE cie=00000000 pc=00000000..00000078
     LOC           CFA      r30   ra      
  0000000000000000 r29+0    u     u     
  0000000000000004 r29+32   u     u     
  000000000000000c r29+32   c-16  c-8   
  0000000000000010 r30+32   c-16  c-8   
  0000000000000064 r29+32   c-16  c-8   
  0000000000000068 r29+32   c-8   
  000000000000006c r29+32   
  0000000000000070 r29+0    
  
  00000060 00000034 00000000 FDE cie=00000000 pc=00000078..000000e0
     LOC           CFA      r30   ra      
  0000000000000078 r29+0    u     u     
  000000000000007c r29+32   u     u     
  0000000000000084 r29+32   c-16  c-8   
  0000000000000088 r30+32   c-16  c-8   
  00000000000000cc r29+32   c-16  c-8   
  00000000000000d0 r29+32   c-8   
  00000000000000d4 r29+32   
  00000000000000d8 r29+0    
  

Optimised code has location lists; here they are empty, for the compiler describes the loop's
values only as constants, which DWARF 3 cannot say.

  $ cat > y.c <<'C'
  > static int helper(int a) { return a * 3 + 1; }
  > int f(int n) { int t = 0; for (int i = 0; i < n; i++) t += helper(i); return t; }
  > C
  $ compile -O2 -c y.c -o y.o
  $ compile -O2 -mabi=64 -c y.c -o y64.o
  $ show -Wo y.o y64.o
  
  y.o:     file format elf32-ntradbigmips
  
  Contents of the .debug_loc section:
  
      Offset   Begin    End      Expression
      00000000 <End of list>
      00000008 <End of list>
  
  
  y64.o:     file format elf64-tradbigmips
  
  Contents of the .debug_loc section:
  
      Offset   Begin    End      Expression
      00000000 <End of list>
      00000010 <End of list>
  
