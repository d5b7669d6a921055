Examining memory of a program that is not running reads its file.

  $ cat > t.s <<'END'
  > 	.data
  > 	.globl table
  > table:	.word 1, 2, 3, 4, 5, 6, 7, 8
  > 	.globl g
  > g:	.word 42
  > 	.text
  > 	.globl main
  > main:	beq $4, $0, done
  > 	addiu $2, $2, 1
  > 	addiu $3, $3, 1
  > done:	jr $31
  > 	nop
  > END
  $ as -n32 -o t.o t.s && jov -e main -o t t.o

Each line starts with its address in symbolic form; a bare x goes on after the last unit, and
"$_" and "$__" hold the last unit's address and contents.

  $ zox -batch t -ex 'x/5xw &table' -ex 'x' -ex 'print $_' -ex 'print $__' -ex 'x/2dh &g' \
  >   -ex 'x/th &g' -ex 'x/c &g' -ex 'x' 2>&1
  0x100100d0 <table>:\t0x00000001\t0x00000002\t0x00000003\t0x00000004 (esc)
  0x100100e0 <table+16>:\t0x00000005 (esc)
  0x100100e4 <table+20>:\t0x00000006 (esc)
  $1 = (int32_t *) 0x100100e4
  $2 = 6
  0x100100f0 <g>:\t0\t42 (esc)
  0x100100f0 <g>:\t0000000000000000 (esc)
  0x100100f0 <g>:\t0 '\\000' (esc)
  0x100100f1 <g+1>:\t0 '\\000' (esc)

An instruction that branches is shown with its delay slot, but only when it is the last one asked
for.

  $ zox -batch t -ex 'x/i main' -ex 'x/2i main' -ex 'x/i' 2>&1
     0x100000b0 <main>:\tbeqz\ta0,0x100000c0 <done> (esc)
     0x100000b4 <main+4>:\tnop (esc)
     0x100000b0 <main>:\tbeqz\ta0,0x100000c0 <done> (esc)
     0x100000b4 <main+4>:\tnop (esc)
     0x100000b8 <main+8>:\taddiu\tv0,v0,1 (esc)

Symbols, and where they are.

  $ zox -batch t -ex 'info symbol &g' -ex 'info symbol (char *)&g + 4' -ex 'info symbol 0' \
  >   -ex 'info address g' -ex 'info address nosuch' -ex 'print g' -ex 'print &table[1]' \
  >   -ex 'output g' -ex 'echo \n' -ex 'print main' 2>&1
  g in section .data
  g + 4 in section .data
  No symbol matches 0.
  Symbol "g" is at 0x100100f0 in a file compiled without debugging.
  No symbol "nosuch" in current context.
  $1 = 42
  cannot subscript something of type `<data variable, no debug info>'
  42
  $2 = {<text variable, no debug info>} 0x100000b0 <main>

Displays of memory show the examined units.

  $ zox -batch t -ex 'display/2xw &table' -ex 'display/x g' -ex 'display' 2>&1
  2: /x g = 0x2a
  1: x/2xw &table
  0x100100d0 <table>:\t0x00000001\t0x00000002 (esc)

A string that ends in the last bytes of memory is whole: only one that runs off the end is cut.

  $ printf 'char words[] = "one\\0two\\0three";\nint main(void) { return words[0]; }\n' > w.c
  $ yrc -g -c w.c -o w.o && jov -e main -o w w.o
  $ zox -batch w -ex 'x/3s words' -ex 'x/3s' -ex 'print words + 8' 2>&1
  0x10010110 <words>:\t "one" (esc)
  0x10010114 <words+4>:\t "two" (esc)
  0x10010118 <words+8>:\t "three" (esc)
  0x1001011e:\t "" (esc)
  0x1001011f:\t "" (esc)
  0x10010120:\t <Address 0x10010120 out of bounds> (esc)
  $1 = 0x10010118 "three"
