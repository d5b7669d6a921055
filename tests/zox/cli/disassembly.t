The instructions of a function, of the function around an address, or of a range; with /r their
bytes as well.

  $ cat > t.s <<'END'
  > 	.text
  > 	.globl main
  > main:	addiu $2, $2, 1
  > 	addiu $3, $3, 1
  > 	jr $31
  > 	nop
  > 	.globl other
  > other:	jr $31
  > 	nop
  > END
  $ as -n32 -o t.o t.s && jov -e main -o t t.o

  $ zox -nx -batch t -ex 'set width 0' -ex 'disassemble /r main+4' -ex 'disassemble main,main+8' 2>&1
  Dump of assembler code for function main:
     0x10000090 <+0>:\t 24 42 00 01\taddiu\tv0,v0,1 (esc)
     0x10000094 <+4>:\t 03 e0 00 08\tjr\tra (esc)
     0x10000098 <+8>:\t 24 63 00 01\taddiu\tv1,v1,1 (esc)
     0x1000009c <+12>:\t 00 00 00 00\tnop (esc)
  End of assembler dump.
  Dump of assembler code from 0x10000090 to 0x10000098:
     0x10000090 <main+0>:\taddiu\tv0,v0,1 (esc)
     0x10000094 <main+4>:\tjr\tra (esc)
  End of assembler dump.

What it refuses.

  $ zox -nx -batch t -ex 'disassemble /' -ex 'disassemble /rx main' -ex 'disassemble' \
  >   -ex 'disassemble 0' 2>&1
  Missing modifier.
  Invalid disassembly modifier.
  No frame selected.
  No function contains specified address.

Without an argument, the function of the selected frame, with its pc marked.

  $ printf '\t.text\n\t.globl main\nmain:\tb main\n\tnop\n' > loop.s
  $ as -n32 -o loop.o loop.s && jov -e main -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o loop loop.o
  $ zox -nx -batch loop -ex 'target sim' -ex load -ex 'break *main' -ex run -ex disassemble 2>&1 |
  >   sed -n '/^Dump/,$p'
  Dump of assembler code for function main:
  => 0x80010000 <+0>:\tb\t0x80010000 <main> (esc)
     0x80010004 <+4>:\tnop (esc)
     0x80010008 <+8>:\tnop (esc)
     0x8001000c <+12>:\tnop (esc)
  End of assembler dump.

With source lines, a function or a range shows the same instructions as without: a line that
began before the start is shown from it, and one that runs on into the padding after a function
is cut at the end. Each source line shows once, those without instructions in the range too.

  $ cat > sc.c <<'END'
  > static int scale(int v) {
  >   return v * 3;
  > }
  > int helper(int v) { return scale(v) + 1; }
  > int main(void) { return helper(2); }
  > END
  $ yrc -g -O0 -T sim.lds sc.c -o sc
  $ for form in '' /m; do
  >   zox -nx -batch sc -ex "disassemble $form helper" 2>&1 | grep -c '^   0x'
  > done
  17
  17
  $ zox -nx -batch sc -ex 'disassemble /m helper+60,scale+8' 2>&1
  Dump of assembler code from 0x8001013c to 0x80010150:
  1\tstatic int scale(int v) { (esc)
     0x80010148 <scale+0>:\taddiu\tsp,sp,-32 (esc)
     0x8001014c <scale+4>:\tsd\tra,24(sp) (esc)
  
  2\t  return v * 3; (esc)
  3\t} (esc)
  4\tint helper(int v) { return scale(v) + 1; } (esc)
     0x8001013c <helper+60>:\tjr\tra (esc)
     0x80010140 <helper+64>:\tnop (esc)
     0x80010144:\tnop (esc)
  
  End of assembler dump.
