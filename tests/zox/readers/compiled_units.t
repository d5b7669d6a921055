The DWARF reader reads every unit that the compiler and the assembler make for a program (here
the DIEs and line rows of one C unit). At -O0 the variables live in the frame (two-byte
expressions); at -O2, where only the locations differ, the parameters live in registers
(one-byte expressions).

  $ cp $SUPPORT/programs/pair.c prog.c
  $ unit() {
  >   dwarfdies -depth 3 -lines "$1" |
  >     awk '/^unit at/ { keep = 0 } /string: "prog.c"/ { keep = 1 } keep' |
  >     grep -E 'Die: |DW_AT_(name|count|byte_size|data_member_location|location)|prog.c:' |
  >     sed -e 's/ (not canonicalized)//' -e 's/ (abbrev [0-9]*, offset 0x[0-9a-f]*)//' \
  >         -e 's|^ *[^ ]*/prog.c:\([0-9]*\) .*|  line \1|'
  > }
  $ yrc -g -O0 -T sim.lds prog.c -o prog0
  $ dwarfdies prog0 > /dev/null
  $ unit prog0
      DW_AT_name (DW_FORM_strp) string: "prog.c"
      Die: DW_TAG_variable
          DW_AT_name (DW_FORM_strp) string: "global_pair"
          DW_AT_location (DW_FORM_block1) block: size 5
      Die: DW_TAG_structure_type
          DW_AT_name (DW_FORM_strp) string: "pair"
          DW_AT_byte_size (DW_FORM_data1) constant: 8
          Die: DW_TAG_member
              DW_AT_name (DW_FORM_strp) string: "first"
              DW_AT_data_member_location (DW_FORM_udata) constant: 0
          Die: DW_TAG_member
              DW_AT_name (DW_FORM_strp) string: "second"
              DW_AT_data_member_location (DW_FORM_udata) constant: 4
      Die: DW_TAG_base_type
          DW_AT_name (DW_FORM_strp) string: "int"
          DW_AT_byte_size (DW_FORM_data1) constant: 4
      Die: DW_TAG_base_type
          DW_AT_name (DW_FORM_strp) string: "char"
          DW_AT_byte_size (DW_FORM_data1) constant: 1
      Die: DW_TAG_variable
          DW_AT_name (DW_FORM_strp) string: "table"
          DW_AT_location (DW_FORM_block1) block: size 5
      Die: DW_TAG_array_type
          Die: DW_TAG_subrange_type
              DW_AT_count (DW_FORM_data1) constant: 3
      Die: DW_TAG_base_type
          DW_AT_name (DW_FORM_strp) string: "__ARRAY_SIZE_TYPE__"
          DW_AT_byte_size (DW_FORM_data1) constant: 8
      Die: DW_TAG_subprogram
          DW_AT_name (DW_FORM_strp) string: "add"
          Die: DW_TAG_formal_parameter
              DW_AT_location (DW_FORM_data4) constant: 0
              DW_AT_name (DW_FORM_strp) string: "x"
          Die: DW_TAG_formal_parameter
              DW_AT_location (DW_FORM_data4) constant: 20
              DW_AT_name (DW_FORM_strp) string: "y"
          Die: DW_TAG_variable
              DW_AT_location (DW_FORM_data4) constant: 40
              DW_AT_name (DW_FORM_strp) string: "sum"
      Die: DW_TAG_subprogram
          DW_AT_name (DW_FORM_strp) string: "main"
    line 5
    line 6
    line 7
    line 10
    line 11
    line 12
    line 0
  $ yrc -g -O2 -T sim.lds prog.c -o prog2
  $ dwarfdies prog2 > /dev/null
  $ unit prog2 > o2
  $ unit prog0 | diff - o2 | sed -e 's/^</-/' -e 's/^>/+/'
  32c32
  -             DW_AT_location (DW_FORM_data4) constant: 0
  ---
  +             DW_AT_location (DW_FORM_block1) block: size 1
  35c35
  -             DW_AT_location (DW_FORM_data4) constant: 20
  ---
  +             DW_AT_location (DW_FORM_block1) block: size 1
  38c38
  -             DW_AT_location (DW_FORM_data4) constant: 40
  ---
  +             DW_AT_location (DW_FORM_data4) constant: 0

Large debugging sections are mapped from the file rather than copied; what is read from them
is the same.

  $ python3 -c "
  > for i in range(300):
  >     print(f'struct s{i} {{ int a; char b; }};')
  >     print(f'int f{i}(int x) {{ struct s{i} v = {{x, 1}}; return v.a + v.b; }}')
  > print('int main(void) { return f299(1); }')" > many.c
  $ yrc -g -O0 -T sim.lds many.c -o many
  $ section-bytes many .debug_info | tr -d ' \n' | wc -c | awk '{ print ($1 / 2 > 4 * 4096) }'
  1
  $ zox -nx -batch many -ex 'info line f299' -ex 'ptype struct s0' -ex 'whatis f150' |
  >   sed 's/0x[0-9a-f]*/ADDR/g'
  Line 600 of "many.c" starts at address ADDR <f299>
     and ends at ADDR <f299+24>.
  type = struct s0 {
      int a;
      char b;
  }
  type = int (int)
