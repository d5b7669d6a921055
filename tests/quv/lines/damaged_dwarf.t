A unit of DWARF that is damaged (a line range of 0, an abstract instance that is its own
specification, a sibling that points back) answers nothing, and the symbol table names the
function.
  $ cat > d.s <<'END'
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:	jal missing
  > 	nop
  > f_end:
  > 	.end f
  > 	.section .debug_abbrev,"",@progbits
  > 	.uleb128 1, 0x11
  > 	.byte 1
  > 	.uleb128 0x03, 0x08, 0x10, 0x06, 0x11, 0x01, 0x12, 0x01, 0, 0
  > 	.uleb128 2, 0x2e
  > 	.byte 0
  > 	.uleb128 0x31, 0x13, 0x11, 0x01, 0x12, 0x01, 0x01, 0x13, 0, 0
  > 	.uleb128 3, 0x2e
  > 	.byte 0
  > 	.uleb128 0x03, 0x08, 0x47, 0x13, 0, 0
  > 	.uleb128 4, 0x2e
  > 	.byte 0
  > 	.uleb128 0x03, 0x08, 0, 0
  > 	.byte 0
  > 	.section .debug_info,"",@progbits
  > info:	.4byte info_end - info_version
  > info_version:
  > 	.2byte 2
  > 	.4byte 0
  > 	.byte 4
  > unit:	.uleb128 1
  > 	.asciz "d.c"
  > 	.4byte 0
  > 	.4byte f, f_end
  > declaration:
  > 	.uleb128 3
  > 	.asciz "f_declared"
  > 	.if DAMAGED
  > 	.4byte declaration - info
  > 	.else
  > 	.4byte specified - info
  > 	.endif
  > specified:
  > 	.uleb128 4
  > 	.asciz "f_specified"
  > function:
  > 	.uleb128 2
  > 	.if DAMAGED
  > 	.4byte declaration - info, f, f_end, unit - info
  > 	.else
  > 	.4byte declaration - info, f, f_end, end - info
  > 	.endif
  > end:	.byte 0
  > info_end:
  > 	.section .debug_line,"",@progbits
  > 	.4byte line_end - line_version
  > line_version:
  > 	.2byte 2
  > 	.4byte program - line_header
  > line_header:
  > 	.if DAMAGED
  > 	.byte 4, 1, -5, 0, 10
  > 	.else
  > 	.byte 4, 1, -5, 14, 10
  > 	.endif
  > 	.byte 0, 1, 1, 1, 1, 0, 0, 0, 1
  > 	.byte 0
  > 	.asciz "d.c"
  > 	.byte 0, 0, 0, 0
  > program:
  > 	.byte 0, 5, 2
  > 	.4byte f
  > 	.byte 0x0f, 2, 2
  > 	.byte 0, 1, 1
  > line_end:
  > END
  $ as -n32 --defsym DAMAGED=1 d.s -o d.o
  $ vyn -lg d.o
  00000000 T f
           U missing
  $ jov -e f d.o -o p
  d.o: In function `f':
  (.text+0x0): undefined reference to `missing'
  [1]
  $ kodrim -dl d.o | sed -n '/^00000000/,/jal/p'
  00000000 <f>:
  f():
     0:\t0c000000 \tjal\t0 <f> (esc)

A sound unit gives the line, and the name of the function from its abstract instance's
specification.

  $ as -n32 --defsym DAMAGED=0 d.s -o good.o
  $ vyn -lg good.o
  00000000 T f\td.c:1 (esc)
           U missing\td.c:1 (esc)
  $ jov -e f good.o -o p
  good.o: In function `f_specified':
  d.c:1: undefined reference to `missing'
  [1]
