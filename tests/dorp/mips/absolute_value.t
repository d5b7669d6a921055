The absolute value jumps over the negation when the source is not negative; the copy into the
destination fills the delay slot, or a nop when there is nothing to copy.

  $ printf 'abs $4,$5\nabs $6,$6\ndabs $4,$5\ndabs $6,$6\n' > abs.s
  $ as -32 -mips3 abs.s -o abs.o && mnemonics abs.o
  bgez a1,0xc
  move a0,a1
  neg a0,a1
  bgez a2,0x18
  nop
  neg a2,a2
  bgez a1,0x24
  move a0,a1
  dneg a0,a1
  bgez a2,0x30
  nop
  dneg a2,a2

In every ABI the branch skips exactly one instruction, and the copy is as wide as the registers
(addu with 32-bit registers, daddu with 64-bit ones).

  $ for abi in '-32 -mips3' -n32 -64; do
  >   as $abi abs.s -o abs.o && section-bytes abs.o .text
  > done
  04a10002 00a02021 00052022 04c10002 00000000 00063022 04a10002 00a02021 0005202e 04c10002 00000000 0006302e
  04a10002 00a0202d 00052022 04c10002 00000000 00063022 04a10002 00a0202d 0005202e 04c10002 00000000 0006302e
  04a10002 00a0202d 00052022 04c10002 00000000 00063022 04a10002 00a0202d 0005202e 04c10002 00000000 0006302e

The expansion is the same when the source asks for no reordering, and dabs needs a 64-bit ISA.

  $ printf '.set noreorder\nabs $2,$3\nnop\n' | as -32 -o t.o && mnemonics t.o
  bgez v1,0xc
  move v0,v1
  neg v0,v1
  nop
  $ printf 'dabs $6,$7\n' | as -32 -o t.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: opcode not supported on this processor: mips1 (mips1) `dabs $6,$7'
  [1]
