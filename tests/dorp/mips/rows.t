Every machine row of the opcode table assembles under settings that have it, and the word it
gives is an encoding of its mnemonic.

  $ python3 -m mips_rows source $SUPPORT/../.. > rows.s
  $ as -32 rows.s -o rows.o
  $ section-bytes rows.o .text | tr ' ' '\n' > words
  $ python3 -m mips_rows check $SUPPORT/../.. words
  1510 rows, 0 wrong

Without a mask, the DSP control moves take the five fields below the carry bit (mask 0x1f), the
same as naming that mask; a mask has six bits.

  $ printf 'wrdsp $4\nwrdsp $4,0x1f\nwrdsp $4,0x3f\nrddsp $4\nrddsp $4,0x1f\nrddsp $4,0x3f\n' |
  >   as -32 -march=24kec -o d.o
  $ section-bytes d.o .text
  7c80fcf8 7c80fcf8 7c81fcf8 7c1f24b8 7c1f24b8 7c3f24b8 00000000 00000000
  $ printf 'wrdsp $4,0x40\nrddsp $4,64\n' | as -32 -march=24kec -o d.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: DSP immediate not in range 0..63 (64)
  {standard input}:2: Error: DSP immediate not in range 0..63 (64)
  [1]

Outside the settings that have it, a row is refused by name.

  $ printf 'dadd $2,$3,$4\n' | as -32 -mips1 -o t.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: opcode not supported on this processor: mips1 (mips1) `dadd $2,$3,$4'
  [1]
  $ printf 'mul.ps $f0,$f2,$f4\n' | as -32 -mips32r2 -msoft-float -o t.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: opcode not supported on this processor: mips32r2 (mips32r2) `mul.ps $f0,$f2,$f4'
  [1]

The same for the MIPS16 table, a section a row; a jump through a register that has nothing for
its delay slot takes its compact form.

  $ python3 -m mips_rows source16 $SUPPORT/../.. > rows16.s
  $ as -32 rows16.s -o rows16.o
  $ kodrim -s rows16.o > dump
  $ python3 -m mips_rows check16 $SUPPORT/../.. dump
  135 rows, 0 wrong

Under its machine every row disassembles to its own mnemonic, or to an earlier row that takes
the same word first (dsllv for dsll with a register, bbit032 for bbit0 past bit 31); a row of a
vendor or an extension is a bare word under the first MIPS machine. MIPS16 rows do the same.

  $ python3 -m mips_rows disassemble $SUPPORT/../..
  1510 rows, 0 wrong, 0 named outside their machine
  $ python3 -m mips_rows disassemble16 $SUPPORT/../..
  135 rows, 0 wrong
