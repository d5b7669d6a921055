A section that is not allocated is debugging information by the start of its name; one whose
name begins .gnu.linkonce is kept once in a link, unless it is in a group, which settles that.

  $ cat > n.s <<'END'
  > 	.section .debug_frame,"",@progbits
  > 	.section .debugger,"",@progbits
  > 	.section .debug_kept,"a",@progbits
  > 	.section .line,"",@progbits
  > 	.section .stab.index,"",@progbits
  > 	.section .zdebug_info,"",@progbits
  > 	.section .dat,"",@progbits
  > 	.section .l,"",@progbits
  > 	.section .,"",@progbits
  > 	.section zdebug,"",@progbits
  > 	.section .gnu.linkonce.wi.unit,"",@progbits
  > 	.section .gnu.linkonce.t.f,"ax",@progbits
  > 	.section .gnu.linkonce.t.g,"axG",@progbits,g,comdat
  > 	.section .gnu.linkonc,"",@progbits
  > END
  $ as -32 n.s -o n.o
  $ kodrim -h n.o | awk '/^ +[0-9]+ /{name = $2; getline; sub(/^ +/, ""); print name ": " $0}' |
  >   sed -n '/^\.debug_frame/,$p'
  .debug_frame: CONTENTS, READONLY, DEBUGGING
  .debugger: CONTENTS, READONLY, DEBUGGING
  .debug_kept: CONTENTS, ALLOC, LOAD, READONLY, DATA
  .line: CONTENTS, READONLY, DEBUGGING
  .stab.index: CONTENTS, READONLY, DEBUGGING
  .zdebug_info: CONTENTS, READONLY, DEBUGGING
  .dat: CONTENTS, READONLY
  .l: CONTENTS, READONLY
  .: CONTENTS, READONLY
  zdebug: CONTENTS, READONLY
  .gnu.linkonce.wi.unit: CONTENTS, READONLY, DEBUGGING, LINK_ONCE_DISCARD
  .gnu.linkonce.t.f: CONTENTS, ALLOC, LOAD, READONLY, CODE, LINK_ONCE_DISCARD
  .gnu.linkonce.t.g: CONTENTS, ALLOC, LOAD, READONLY, CODE
  .gnu.linkonc: CONTENTS, READONLY
