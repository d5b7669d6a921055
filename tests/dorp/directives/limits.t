Alignments above 2**31 are computed in 64 bits.

  $ printf '.bss\n.space 1\n.p2align 33\nx: .space 1\n' > align.s
  $ as -64 align.s -o align.o && kodrim -t align.o | grep ' x$'
  0000000200000000 l       .bss\t0000000000000000 x (esc)
  $ rm align.o

A repeat count or a file number that no table could hold is refused.

  $ printf '.rept 0x7fffffffffff\n.byte 1\n.endr\n' | as -o r.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: repeat count 140737488355327 is too large
  [1]
  $ printf '.file 4000000000 "x.c"\n' | as -o f.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: file number 4000000000 is too large
  [1]
