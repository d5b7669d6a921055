A unit with ".debug_macinfo": the definitions of the command line, of the main file and of an
included header, each where it was made.  The unit is written by hand; its lines come from the
assembler's ".loc" directives.

  $ printf '#include "m.h"\n#define LIMIT 10\nint main(void) { return TWICE(LIMIT); }\n' > m.c
  $ printf '#define TWICE(x) ((x) * 2)\n' > m.h
  $ cat > mac.s <<'SOURCE'
  > 	.file	1 "m.c"
  > 	.file	2 "m.h"
  > 	.text
  > 	.globl	main
  > main:
  > 	.loc	1 3
  > 	jr	$31
  > 	nop
  > .Lmain_end:
  > 	.section .debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11
  > 	.byte	1
  > 	.uleb128 0x03
  > 	.uleb128 0x08
  > 	.uleb128 0x13
  > 	.uleb128 0x0b
  > 	.uleb128 0x10
  > 	.uleb128 0x06
  > 	.uleb128 0x43
  > 	.uleb128 0x06
  > 	.uleb128 0x11
  > 	.uleb128 0x01
  > 	.uleb128 0x12
  > 	.uleb128 0x01
  > 	.byte	0, 0
  > 	.uleb128 2
  > 	.uleb128 0x2e
  > 	.byte	0
  > 	.uleb128 0x03
  > 	.uleb128 0x08
  > 	.uleb128 0x3f
  > 	.uleb128 0x0c
  > 	.uleb128 0x11
  > 	.uleb128 0x01
  > 	.uleb128 0x12
  > 	.uleb128 0x01
  > 	.byte	0, 0
  > 	.byte	0
  > 	.section .debug_info
  > 	.4byte	.Lend - .Lstart
  > .Lstart:
  > 	.2byte	2
  > 	.4byte	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"m.c"
  > 	.byte	1
  > 	.4byte	0
  > 	.4byte	0
  > 	.4byte	main
  > 	.4byte	.Lmain_end
  > 	.uleb128 2
  > 	.asciz	"main"
  > 	.byte	1
  > 	.4byte	main
  > 	.4byte	.Lmain_end
  > 	.byte	0
  > .Lend:
  > 	.section .debug_macinfo
  > 	.byte	1, 0
  > 	.asciz	"FROM_COMMAND_LINE 7"
  > 	.byte	3, 0, 1
  > 	.byte	3, 1, 2
  > 	.byte	1, 1
  > 	.asciz	"TWICE(x) ((x) * 2)"
  > 	.byte	4
  > 	.byte	1, 2
  > 	.asciz	"LIMIT 10"
  > 	.byte	4, 0
  > SOURCE
  $ as -n32 -o mac.o mac.s
  $ jov -e main -Ttext 0x80010000 -o mac mac.o
  $ zox -nx -batch mac -ex 'list main' -ex 'info macro TWICE' -ex 'info macro FROM_COMMAND_LINE' \
  >   -ex 'info macro LIMIT' -ex 'macro expand TWICE(LIMIT)' -ex 'info source' | sed 's|/.*/m.c|DIR/m.c|'
  1\t#include "m.h" (esc)
  2\t#define LIMIT 10 (esc)
  3\tint main(void) { return TWICE(LIMIT); } (esc)
  Defined at m.h:1
    included at m.c:1
  #define TWICE(x) ((x) * 2)
  Defined at m.c:0
  -DFROM_COMMAND_LINE=7
  Defined at m.c:2
  #define LIMIT 10
  expands to: ((10) * 2)
  Current source file is m.c
  Located in DIR/m.c
  Contains 3 lines.
  Source language is c.
  Compiled with DWARF 2 debugging format.
  Includes preprocessor macro info.

"print" expands the macros in scope at the current source line, those of the header included.

  $ zox -nx -batch mac -ex 'list main' -ex 'print TWICE(LIMIT) + 1' \
  >   -ex 'print TWICE(FROM_COMMAND_LINE)' 2>&1 | tail -2
  $1 = 21
  $2 = 14
