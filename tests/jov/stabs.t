The stabs of the inputs are joined into one table, and a string that an earlier input holds is
not kept again: the second input adds only its source's name and its function.

  $ cat > one.s <<'EOF'
  > 	.stabs "one.c",100,0,0,.Ltext0
  > 	.text
  > .Ltext0:
  > 	.stabs "main:F(0,1)",36,0,0,main
  > 	.globl main
  > main:	jr $31
  > 	nop
  > 	.stabs "int:t(0,1)=r(0,1);0;127;",128,0,0,0
  > EOF
  $ sed 's/one\.c/two.c/; s/main/other/g' one.s > two.s
  $ as -32 one.s -o one.o && as -32 two.s -o two.o
  $ jov -m elf32btsmip -e main one.o two.o -o out
  $ kodrim -s -j .stabstr out | tail -n +5
   0000 006f6e65 2e73006f 6e652e63 006d6169  .one.s.one.c.mai
   0010 6e3a4628 302c3129 00696e74 3a742830  n:F(0,1).int:t(0
   0020 2c31293d 7228302c 31293b30 3b313237  ,1)=r(0,1);0;127
   0030 3b007477 6f2e6300 6f746865 723a4628  ;.two.c.other:F(
   0040 302c3129 00                          0,1).           
