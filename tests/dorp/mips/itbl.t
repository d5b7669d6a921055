An instruction table declares coprocessor registers and instructions. A declared register is a
general register under its own name, with or without a dollar sign; a declared instruction takes
its operands in the usual fields, whatever ranges the file gives them.

  $ cat > cop.tbl <<'END'
  > # coprocessor 2
  > p0 dreg d1 1
  > p0 creg c5 5
  > p0 insn foo 0x41 :31-26 dreg :20-16 immed :15-0
  > p0 insn bar 5
  > p0 insn baz 0x12 :31-26 * [1|2] dreg , creg
  > p3 dreg elsewhere 4
  > END
  $ printf 'foo d1,0x1234\nfoo $d1,7\nbar\nbaz $2,c5\naddu $3,d1,c5\n' > use.s
  $ as --itbl cop.tbl -32 use.s -o use.o 2>/dev/null
  $ kodrim -d use.o | sed -n 's/^ *[0-9a-f]*:\t\([0-9a-f]*\).*/\1/p'
  04001a34
  04000807
  00000005
  48051000
  00251821

A line that does not parse is reported and skipped; the file goes on. A file that cannot be read
ends the run.

  $ printf 'p0 dreg d1 1\np0 nonsense here\np0 dreg d2 2\np0 dreg d3 3' > bad.tbl
  $ printf 'addu $2,d2,d1\n' | as -t bad.tbl -32 -o bad.o && kodrim -d bad.o | grep addu | tr -s '\t' ' '
  {standard input}: Assembler messages:
  {standard input}:1: Warning: used $at without ".set noat"
  line 2: syntax error
  line 4: syntax error
   0: 00411021 addu v0,v0,at
  $ printf 'addu $2,d3,d1\n' | as -t bad.tbl -32 -o bad.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: illegal operands `addu $2,d3,d1'
  line 2: syntax error
  line 4: syntax error
  [1]
  $ as -t missing.tbl use.s
  Assembler messages:
  Fatal error: failed to read instruction table missing.tbl
  
  Can't open processor instruction specification file "missing.tbl"
  [1]
