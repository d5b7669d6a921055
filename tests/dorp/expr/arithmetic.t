The most negative number divided by -1 wraps, and its remainder is 0; "!" of a big number is 0.

  $ printf '.quad (-0x7fffffffffffffff-1)/-1, (-0x7fffffffffffffff-1)%%-1\n.quad !0x123456789abcdef0123, !0\n' > d.s
  $ as -64 d.s -o d.o && section-bytes d.o .text
  80000000 00000000 00000000 00000000 00000000 00000000 00000000 00000001

An exponent too large for any format is no ordinary number.

  $ printf '.double 1e99999999999999999999\n' | as -o e.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: cannot create floating-point number
  {standard input}:1: Error: junk at end of line, first unrecognized character is `1'
  [1]

A symbol set to an operation on symbols is checked when it is resolved at the end of the input:
symbols of different sections cannot be combined, and an undefined one is named.

  $ printf '.data\na: .word 1\n.text\nc = a * b\nd = a - b\ne = a * u\n.word c, d, e\nb: nop\n' |
  >   as -32 -o s.o
  {standard input}: Assembler messages:
  {standard input}:8: Error: invalid sections for operation on `a' and `b' setting `c'
  {standard input}:8: Error: invalid sections for operation on `a' and `b' setting `d'
  {standard input}:8: Error: undefined symbol `u' in operation setting `e'
  [1]

"." in an assignment is the place of the assignment. Less a label of its own section it is a
number, whichever comes first; less a label of another section it is no value, and the message
names "." and the numeric labels as they are written.

  $ printf 'x = loc - .\nnop\nloc: nop\ny = loc - .\n.word x, y\n' | as -32 -o s.o &&
  >   section-bytes s.o .text
  00000000 00000000 00000004 fffffffc
  $ printf '.data\nloc: .word 0\n.text\nx = loc - .\n.word x\n' | as -32 -o s.o
  {standard input}: Assembler messages:
  {standard input}:5: Error: invalid sections for operation on `loc' and `.' setting `x'
  [1]
  $ printf '.word 1f - 2f, 3$ - x\n.data\n1: .word 0\n3$: .word 0\n.bss\n2: .space 4\n' | as -32 -o s.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: can't resolve `.data' {.data section} - `"2" (instance number 1 of a fb label)' {.bss section}
  {standard input}:1: Error: can't resolve `.data' {.data section} - `x' {*UND* section}
  [1]
