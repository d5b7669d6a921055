Every function's frame base is an address, the register plus nothing, so that a tracepoint can
collect a frame's locals; the expression grows by a byte, and the references behind it follow.

  $ printf 'int f(int x) { return x + 1; }\nint main(void) { return f(-1); }\n' > fb.c
  $ entries() {
  >   dwarfdies -depth 3 "$1" | awk '/^unit at/ { keep = 0 } /string: "fb.c"/ { keep = 1 } keep' |
  >     grep -E 'frame_base|Die: |DW_AT_type' | sed 's/ (abbrev [0-9]*, / (/'
  > }
  $ yrc -g -O0 -T sim.lds fb.c -o fb && entries fb
      Die: DW_TAG_subprogram (offset 0xa2)
          DW_AT_frame_base (DW_FORM_block1) block: size 2
          DW_AT_type (DW_FORM_ref4) constant ref: 0xe1 (adjusted)
          Die: DW_TAG_formal_parameter (offset 0xba)
              DW_AT_type (DW_FORM_ref4) constant ref: 0xe1 (adjusted)
      Die: DW_TAG_subprogram (offset 0xc9)
          DW_AT_frame_base (DW_FORM_block1) block: size 2
          DW_AT_type (DW_FORM_ref4) constant ref: 0xe1 (adjusted)
      Die: DW_TAG_base_type (offset 0xe1)
  $ yrc -S -g -O0 fb.c && grep -A2 '^	.byte	2	# DW_AT_frame_base' fb.s | head -3
  	.byte	2	# DW_AT_frame_base
  	.byte	142
  	.byte	0

At -O2 the frame is $sp's (DW_OP_breg29), and the program still runs.

  $ yrc -S -g -O2 fb.c && grep -A1 '^	.byte	2	# DW_AT_frame_base' fb.s | sed -n 2p
  	.byte	141
  $ yrc -g -O2 -T sim.lds fb.c -o fb && simrun fb
