Stabs in an unlinked object give the file, function and line of an address, through the
symbol lister and through the linker's messages.

  $ cat > s.s <<'END'
  > 	.set noreorder
  > 	.stabs "/src/",100,0,0,text
  > 	.stabs "s.c",100,0,0,text
  > 	.text
  > text:
  > 	.stabs "main:F1",36,0,0,main
  > 	.globl main
  > main:
  > 	.stabn 68,0,5,line5-main
  > line5:	jal missing
  > 	nop
  > 	.stabn 68,0,7,line7-main
  > line7:	jal other
  > 	nop
  > END
  $ as -n32 s.s -o s.o
  $ vyn -lu s.o
           U missing\t/src/s.c:5 (esc)
           U other\t/src/s.c:7 (esc)
  $ jov -e main s.o -o p
  s.o: In function `main':
  /src/s.c:5: undefined reference to `missing'
  /src/s.c:7: undefined reference to `other'
  [1]
