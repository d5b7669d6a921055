A line that cannot be assembled is reported with its file and line; the run fails and leaves no
object, unless -Z asks for one.

  $ cat > e.s <<'END'
  > 	foo $2
  > 	addiu $2,$3,0x10000
  > 	jalr $31
  > 	jalr $4,$4
  > 	nnop.x
  > 	nop.x
  > 	ext $2,$3,30,4
  > 	beq $2,$3,0x1fffe
  > 	sll $2,$3,32
  > END
  $ as -32 -mips32r2 e.s -o e.o
  e.s: Assembler messages:
  e.s:1: Error: unrecognized opcode `foo $2'
  e.s:2: Error: expression out of range
  e.s:3: Error: a destination register must be supplied `jalr $31'
  e.s:4: Error: source and destination must be different `jalr $4,$4'
  e.s:5: Error: unrecognized opcode `nnop.x'
  e.s:6: Error: illegal operands `nop.x'
  e.s:7: Error: Improper extract size (4, position 30)
  e.s:8: Error: branch to misaligned address (0x1fffe)
  e.s:9: Warning: Improper shift amount (32)
  [1]
  $ test -e e.o
  [1]
  $ as -Z -32 -mips32r2 e.s -o e.o 2>/dev/null
  [1]
  $ test -e e.o

A symbol without a relocation operator cannot be a bare 16-bit field, and an operator whose
operand is a constant that it cannot fold is refused.

  $ printf 'lui $2,sym\nlw $2,%%gp_rel(4)($3)\n' | as -32 -o e.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: a relocation operator is needed for a symbolic operand
  {standard input}:2: Error: Can not represent QUV_RELOC_GPREL16 relocation in this object file format
  [1]
  $ printf 'li $2,sym\n' | as -32 -o e.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: absolute expression required `li $2,sym'
  [1]

Out of range branches: in .text an unconditional branch becomes a jump against the section; a
conditional one cannot, nor can any branch in another section, where the section's own start is
no address to jump to.

  $ cat > far.s <<'END'
  > 	.section .other,"ax"
  > 	b far
  > 	.space 0x40000
  > far:	nop
  > 	.text
  > 	b far2
  > 	bne $2,$3,far2
  > 	.space 0x40000
  > far2:	nop
  > END
  $ as -32 far.s -o far.o
  far.s: Assembler messages:
  far.s:7: Error: Branch out of range
  far.s:2: Error: Branch out of range
  [1]

The word pair of a doubleword load on a 32-bit processor loads the base register last, and an
offset whose second word would not fit is refused.

  $ printf 'ld $4,8($4)\nld $4,0x7ffc($5)\n' | as -32 -o e.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: operand overflow
  [1]
  $ printf 'ld $4,8($4)\n' | as -32 -o e.o && mnemonics e.o | head -2
  lw a1,12(a0)
  lw a0,8(a0)

An address with 32-bit symbols takes an offset of 32 bits at most.

  $ printf 'la $2,x+0x7fffffff\nla $2,x+0x100000000\n' | as -n32 -o e.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: offset too large
  [1]

Options that contradict each other are reported together; a bad ABI ends the run at once.

  $ echo nop > n.s
  $ as -mips2 -march=r4000 -mabi=n32 -march=4kc n.s -o n.o
  Assembler messages:
  Warning: A different -march was already specified, is now 4kc
  Error: -mips2 conflicts with the other architecture options, which imply -mips32
  Error: -march=4kc is not compatible with the selected ABI
  [1]
  $ as -mabi=n64 n.s -o n.o
  Assembler messages:
  Fatal error: invalid abi -mabi=n64
  [1]
  $ as -mips1 --trap n.s -o n.o
  Assembler messages:
  Error: trap exception not supported at ISA 1
  [1]
  $ as -mips2 --trap n.s -o n.o

A check that would trap where the processor has no trap instructions, after that refused option
or after a .set, is an error on its line.

  $ printf 'div $2,$3,$0\nmulo $2,$3,$4\nnop\n' > t.s
  $ as -32 --trap t.s -o t.o
  Assembler messages:
  Error: trap exception not supported at ISA 1
  t.s:1: Warning: Divide by zero.
  t.s:1: Error: opcode not supported on this processor: mips1 (mips1)
  t.s:2: Error: opcode not supported on this processor: mips1 (mips1)
  [1]
  $ printf '.set arch=r3000\ndivu $2,$3,$4\n.set mips2\ndivu $2,$3,$4\n' | as -32 -mips2 --trap -o t.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: opcode not supported on this processor: mips1 (mips1)
  [1]

Each statement has its message, two on one line as well, and the same file given twice has them
again on the second pass.

  $ printf 'mulo $2,$3,$4; div $2,$3,$4\n' > two.s
  $ as -32 --trap two.s two.s -o t.o
  Assembler messages:
  Error: trap exception not supported at ISA 1
  two.s:1: Error: opcode not supported on this processor: mips1 (mips1)
  two.s:1: Error: opcode not supported on this processor: mips1 (mips1)
  two.s:1: Error: opcode not supported on this processor: mips1 (mips1)
  two.s:1: Error: opcode not supported on this processor: mips1 (mips1)
  [1]

Nor is a double built in a 64-bit floating-point register from general registers that the
processor does not have 64 bits wide, after a refused -mgp64 or a warned .set.

  $ printf 'li.d $f2,1.5\n' | as -32 -mgp64 -o t.o
  Assembler messages:
  Error: -mgp64 used with a 32-bit processor
  [1]
  $ printf '.set gp=64\n.set fp=64\nli.d $f2,1.5\n' | as -32 -o t.o
  {standard input}: Assembler messages:
  {standard input}:1: Warning: mips1 isa does not support 64-bit registers
  {standard input}:2: Warning: mips1 isa does not support 64-bit floating point registers
  $ mnemonics t.o | head -2
  lwc1 $f3,0(gp)
  lwc1 $f2,4(gp)

Symbols equated in a cycle are reported, also where PIC decides between a local and a global
address. A symbol without a value is reported once, and no relocation that rests on it is
reported again: not a call's, whose every relocation shares the target, nor a GOT entry's, nor a
jump's alignment.

  $ printf 'a = b\nb = a\nla $2,a\n' | as -32 -KPIC -o e.o
  {standard input}: Assembler messages:
  {standard input}:3: Error: symbol definition loop encountered at `a'
  [1]
  $ printf 'jal y*2\nlw $2,%%got(y*2)($28)\njal y+$3\n' > once.s
  $ for options in -32 "-32 -KPIC" "-64 -KPIC" "-64 -KPIC -xgot"; do
  >   as $options once.s -o e.o 2>&1 | grep -v cprestore
  > done
  once.s: Assembler messages:
  once.s:1: Error: undefined symbol `y' in operation
  once.s:2: Error: undefined symbol `y' in operation
  once.s:3: Error: undefined symbol `y' in operation
  once.s: Assembler messages:
  once.s:1: Error: undefined symbol `y' in operation
  once.s:2: Error: undefined symbol `y' in operation
  once.s:3: Error: undefined symbol `y' in operation
  once.s: Assembler messages:
  once.s:1: Error: undefined symbol `y' in operation
  once.s:2: Error: undefined symbol `y' in operation
  once.s:3: Error: undefined symbol `y' in operation
  once.s: Assembler messages:
  once.s:1: Error: undefined symbol `y' in operation
  once.s:2: Error: undefined symbol `y' in operation
  once.s:3: Error: undefined symbol `y' in operation

Operand text that the expression parser reports is reported once: no other row of the mnemonic
reads it again, no message adds that the operands fit no row, and no macro is expanded from it.

  $ printf 'lw $2,%%foo(x)\nli $2,%%foo(x)\nla $2,%%hi(x)($3)\nlw $2,($3\n.set mips16\nlw $2,%%foo(y)($3)\nlw $2,%%hi(y)\n' |
  >   as -32 -o e.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: bad expression
  {standard input}:2: Error: bad expression
  {standard input}:3: Error: bad expression
  {standard input}:4: Error: missing ')'
  {standard input}:6: Error: bad expression
  {standard input}:7: Error: bad expression
  [1]

Processor names match in several spellings; the processor brings its extensions, which options
can take away.

  $ for cpu in r4k 4k R4000 4300 7000; do as -32 -march=$cpu n.s -o n.o || echo $cpu; done
  $ as -32 -march=bogus n.s -o n.o
  Assembler messages:
  Error: Bad value (bogus) for -march
  [1]
  $ printf 'addq.ph $2,$3,$4\n' | as -32 -march=24kec -o n.o
  $ printf 'addq.ph $2,$3,$4\n' | as -32 -march=24kec -mno-dsp -o n.o
  {standard input}: Assembler messages:
  {standard input}:1: Error: opcode not supported on this processor: mips32r2 (mips32r2) `addq.ph $2,$3,$4'
  [1]
