A MIPS16 function's ".mips16.fn." stub is where 32-bit code reaches it: calls and words that
name the function from any other section go to the stub (0x100000d0), while the stub's own
reference goes to the function itself (0x100000c1, odd for MIPS16 code). Sections whose names
only resemble those of stubs or procedure records are not exempt.

  $ cat > f.s <<'END'
  > 	.set mips16
  > 	.globl f
  > 	.ent f
  > f:
  > 	jr $31
  > 	nop
  > 	.end f
  > 	.set nomips16
  > 	.section .mips16.fn.f,"ax",@progbits
  > 	.word f
  > END
  $ cat > main.s <<'END'
  > 	.globl __start
  > 	.set noreorder
  > __start:
  > 	jal f
  > 	nop
  > 	.section .mipsdata,"aw",@progbits
  > 	.word f
  > 	.section .pdrx,"aw",@progbits
  > 	.word f
  > 	.section .mips16.fnx,"aw",@progbits
  > 	.word f
  > END
  $ as -32 f.s -o f.o && as -32 main.s -o main.o
  $ jov -m elf32btsmip main.o f.o -o p
  $ vyn -n p | grep ' f$'
  100000c0 T f
  $ kodrim -s -j .text -j .mipsdata -j .pdrx -j .mips16.fnx p | tail -n +4
  Contents of section .text:
   100000b0 0c000034 00000000 00000000 00000000  ...4............
   100000c0 e8206500 65006500 65006500 65006500  . e.e.e.e.e.e.e.
   100000d0 100000c1                             ....            
  Contents of section .mipsdata:
   100100e0 100000d0                             ....            
  Contents of section .pdrx:
   100100e4 100000d0                             ....            
  Contents of section .mips16.fnx:
   100100e8 100000d0                             ....            

A local MIPS16 function's stub serves the references of its own file the same way: the 32-bit
call and the data word go to the stub (0x100000c0), the stub's word to the function (0x100000b1).

  $ cat > local.s <<'END2'
  > 	.set mips16
  > 	.ent g
  > g:
  > 	jr $31
  > 	nop
  > 	.end g
  > 	.set nomips16
  > 	.section .mips16.fn.g,"ax",@progbits
  > 	.word g
  > 	.text
  > 	.globl __start
  > 	.set noreorder
  > __start:
  > 	jal g
  > 	nop
  > 	.data
  > 	.word g
  > END2
  $ as -32 local.s -o local.o && jov -m elf32btsmip local.o -o l
  $ vyn -n l | grep -e ' g$' -e __start
  100000b0 t g
  100000b6 T __start
  $ kodrim -s -j .text -j .data l | tail -n +4
  Contents of section .text:
   100000b0 e8206500 65000c00 00300000 00000000  . e.e....0......
   100000c0 100000b1                             ....            
  Contents of section .data:
   100100d0 100000c0 00000000 00000000 00000000  ................
