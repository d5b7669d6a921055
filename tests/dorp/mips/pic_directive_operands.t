The operands of the directives that set up $gp are checked: a register where an address or an
offset is expected, or anything else where a register is expected, is an error on its line, and
the directive expands into nothing.

  $ cat > new.s <<'END'
  > 	.set noreorder
  > 	.cpsetup $25, $2, $3
  > 	.cpsetup $25, 8,
  > 	.cpsetup 25, 8, f
  > 	.cpsetup $25, $x, f
  > 	.cplocal 5
  > 	.cplocal
  > 	.cpadd f
  > END
  $ as -64 -KPIC new.s -o new.o
  new.s: Assembler messages:
  new.s:2: Error: expected address expression
  new.s:3: Error: expected address expression
  new.s:4: Error: Unrecognized register name `25'
  new.s:5: Error: Unrecognized register name `$x'
  new.s:6: Error: Unrecognized register name `5'
  new.s:7: Error: Unrecognized register name `'
  new.s:8: Error: Unrecognized register name `f'
  [1]
  $ cat > old.s <<'END'
  > 	.set noreorder
  > 	.cpload 25
  > 	.cpload
  > 	.cprestore $4
  > 	.cpadd 4
  > END
  $ as -32 -KPIC old.s -o old.o
  old.s: Assembler messages:
  old.s:2: Error: Unrecognized register name `25'
  old.s:3: Error: Unrecognized register name `'
  old.s:4: Error: bad or irreducible absolute expression
  old.s:5: Error: Unrecognized register name `4'
  [1]

Well-formed operands still expand, the saved $gp going to a register or to the stack.

  $ printf '.set noreorder\n.cpsetup $25, $2, f\n.cpsetup $25, 8, f\n.cplocal $4\n.cpadd $5\n' > good.s
  $ as -64 -KPIC good.s -o good.o && mnemonics good.o
  move v0,gp
  lui gp,0x0
  addiu gp,gp,0
  daddu gp,gp,t9
  sd gp,8(sp)
  lui gp,0x0
  addiu gp,gp,0
  daddu gp,gp,t9
  daddu a1,a1,a0
  nop
  nop
  nop

These directives expand into 32-bit instructions, which MIPS16 code cannot hold.

  $ printf '.set noreorder\n.set mips16\n.cpload $25\n.cprestore 16\n.cpadd $4\n' > m16.s
  $ as -32 -KPIC m16.s -o m16.o
  m16.s: Assembler messages:
  m16.s:3: Error: .cpload is not supported in MIPS16 mode
  m16.s:4: Error: .cprestore is not supported in MIPS16 mode
  m16.s:5: Error: .cpadd is not supported in MIPS16 mode
  [1]
  $ printf '.set mips16\n.cpsetup $25, 8, f\n.cpreturn\n' | as -64 -KPIC -o m16.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: .cpsetup is not supported in MIPS16 mode
  {standard input}:3: Error: .cpreturn is not supported in MIPS16 mode
  [1]

Restoring $gp needs a .cpsetup before it to say where it was saved; without one there is
nothing to load it from.

  $ printf '.set noreorder\n.cpreturn\n.cpsetup $25, 16, f\nf: .cpreturn\n' > ret.s
  $ as -64 -KPIC ret.s -o ret.o
  ret.s: Assembler messages:
  ret.s:2: Error: .cpreturn without a .cpsetup to restore $gp from
  [1]
  $ sed -i 2d ret.s && as -64 -KPIC ret.s -o ret.o && mnemonics ret.o | sed -n '1p;5p'
  sd gp,16(sp)
  ld gp,16(sp)
