Types of ".debug_types" units are reached through their 8-byte signatures, and a type unit,
which has no code, lines or file name of its own, is read into a symtab of "<unknown>".

  $ cat > tu.s <<'SOURCE'
  > 	.text
  > 	.globl	main
  > main:	jr	$31
  > 	nop
  > 	.data
  > object:	.4byte	7
  > 	.section .debug_abbrev
  > 	.uleb128 1, 0x11
  > 	.byte	1
  > 	.uleb128 0x03, 0x08, 0x13, 0x0b
  > 	.byte	0, 0
  > 	.uleb128 2, 0x41
  > 	.byte	1
  > 	.uleb128 0x13, 0x0b
  > 	.byte	0, 0
  > 	.uleb128 4, 0x24
  > 	.byte	0
  > 	.uleb128 0x03, 0x08, 0x0b, 0x0b, 0x3e, 0x0b
  > 	.byte	0, 0
  > 	.uleb128 5, 0x34
  > 	.byte	0
  > 	.uleb128 0x03, 0x08, 0x49, 0x20, 0x02, 0x0a
  > 	.byte	0, 0
  > 	.byte	0
  > 	.section .debug_info
  > 	.4byte	.Lend - .Lstart
  > .Lstart:
  > 	.2byte	2
  > 	.4byte	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"t.cc"
  > 	.byte	4
  > 	.uleb128 5
  > 	.asciz	"object"
  > 	.4byte	0x01020304, 0x05060708
  > 	.byte	5, 3
  > 	.4byte	object
  > 	.byte	0
  > .Lend:
  > 	.section .debug_types
  > 	.4byte	.Ltend - .Ltstart
  > .Ltstart:
  > 	.2byte	2
  > 	.4byte	0
  > 	.byte	4
  > 	.4byte	0x01020304, 0x05060708
  > 	.4byte	.Lint - .Ltstart + 4
  > 	.uleb128 2
  > 	.byte	4
  > .Lint:	.uleb128 4
  > 	.asciz	"tu_int"
  > 	.byte	4, 5
  > 	.byte	0
  > .Ltend:
  > SOURCE
  $ as -n32 -o tu.o tu.s && jov -e main -Ttext 0x80010000 -o tu tu.o
  $ zox -nx -batch tu -ex 'print object' -ex 'whatis object' -ex 'info types tu_'
  $1 = 7
  type = tu_int
  All types matching regular expression "tu_":
  
  File <unknown>:
  typedef tu_int;
