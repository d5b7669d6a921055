A floating-point number may be given as its exact image after a colon: the hexadecimal digits
fill its bytes from the most significant, an odd last digit is the high half of its byte, the
bytes left over are zero, and the target's byte order places them. A blank before the colon
after a label still ends the label.

  $ printf '.data\ny : .float :3f800000, :4_0:2\n.double :1\n.float 1.0 # c\n' > f.s
  $ as -32 f.s -o be.o && section-bytes be.o .data
  3f800000 40000000 40000000 00000000 10000000 00000000 3f800000 00000000
  $ as -32 -EL f.s -o le.o && section-bytes le.o .data
  0000803f 00000040 00000040 00000000 00000000 00000010 0000803f 00000000
  $ kodrim -t be.o | grep ' y$' | tr -s '\t' ' '
  00000000 l .data 00000000 y

An image longer than the number is refused with a warning, and the statement stores nothing.

  $ printf '.data\n.single :123456789\n.dc.x :1\n' | as -32 -o t.o
  {standard input}: Assembler messages:
  {standard input}:2: Warning: floating point constant too large
  $ section-bytes t.o .data
  10000000 00000000 00000000 00000000

A number missing from a list, at its start, between two commas or after the last, is stored as
zero with a warning, as in a list of integers, so that the rest of the list keeps its place.

  $ printf '.data\n.float ,1.0\n.double 1.0, ,2.0\n.float 3.0,\n' | as -32 -o t.o
  {standard input}: Assembler messages:
  {standard input}:2: Warning: zero assumed for missing expression
  {standard input}:3: Warning: zero assumed for missing expression
  {standard input}:4: Warning: zero assumed for missing expression
  $ section-bytes t.o .data
  00000000 3f800000 3ff00000 00000000 00000000 00000000 40000000 00000000 40400000 00000000 00000000 00000000
