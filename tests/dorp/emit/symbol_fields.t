An ELF32 symbol keeps 32 bits of its value and of its size. A symbol whose value or size needs
more is written with its low 32 bits and said to be; a negative value, which reads back
sign-extended, fits. An ELF64 object keeps every value whole.

  $ cat > wide.s <<'X'
  > .set wide, 0x123456789
  > .globl global
  > global = 0x1ffffffff
  > .set negative, -5
  > .set address, 0xffffffff80000000
  > .set top, 0xffffffff
  > sized = 8
  > .globl sized
  > .size sized, 0x100000000
  > .data
  > .dword wide
  > X
  $ as -mabi=32 wide.s -o wide.o
  wide.s: Assembler messages:
  wide.s:11: Warning: value 0x123456789 of symbol `wide' truncated to 0x23456789
  wide.s:11: Warning: value 0x1ffffffff of symbol `global' truncated to 0xffffffff
  wide.s:11: Warning: size 0x100000000 of symbol `sized' truncated to 0x0
  $ kodrim -s -j .data wide.o | tail -1
   0000 00000001 23456789 00000000 00000000  ....#Eg.........
  $ as -mabi=n32 wide.s -o wide.o 2>&1 | grep -c truncated
  3
  $ as -mabi=64 wide.s -o wide.o
  $ vyn wide.o | grep -e wide -e global
  00000001ffffffff A global
  0000000123456789 a wide
