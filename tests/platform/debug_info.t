Every function's frame base is an address, the register plus nothing, so that a tracepoint can
collect a frame's locals; the expression grows by a byte, and the references behind it follow
(as they do the byte by which x's location grows, a list's offset, since the epilogue ends it).

  $ printf 'int f(int x) { return x + 1; }\nint main(void) { return f(-1); }\n' > fb.c
  $ entries() {
  >   dwarfdies -depth 3 "$1" | grep -E 'frame_base|Die: DW_TAG_[bfs]|DW_AT_type' | sed 's/ (abbrev [0-9]*, / (/'
  > }
  $ yrc -g -O0 -c fb.c && entries fb.o
      Die: DW_TAG_subprogram (offset 0x26)
          DW_AT_frame_base (DW_FORM_block1) block: size 2
          DW_AT_type (DW_FORM_ref4) constant ref: 0x66 (adjusted)
          Die: DW_TAG_formal_parameter (offset 0x3e)
              DW_AT_type (DW_FORM_ref4) constant ref: 0x66 (adjusted)
      Die: DW_TAG_subprogram (offset 0x4e)
          DW_AT_frame_base (DW_FORM_block1) block: size 2
          DW_AT_type (DW_FORM_ref4) constant ref: 0x66 (adjusted)
      Die: DW_TAG_base_type (offset 0x66)
  $ yrc -S -g -O0 fb.c && grep -A2 '^	.byte	2	# DW_AT_frame_base' fb.s | head -3
  	.byte	2	# DW_AT_frame_base
  	.byte	142
  	.byte	0

At -O2 the frame is $sp's (DW_OP_breg29), and the program still runs.

  $ yrc -S -g -O2 fb.c && grep -A1 '^	.byte	2	# DW_AT_frame_base' fb.s | sed -n 2p
  	.byte	141
  $ yrc -g -O2 -T sim.lds fb.c -o fb && simrun fb
