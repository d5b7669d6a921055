The ABI and byte-order options choose among six object formats. Without an ABI option the
assembler writes MIPS III code with no ABI flag; 32-bit mode is marked when a 64-bit ISA carries
32-bit code.

  $ for options in "" -32 -n32 -64 "-EL -32" "-EL -n32" "-EL -64" "-mabi=eabi -mgp32" \
  >     "-mabi=eabi" "-mips3 -mabi=32" "-32 -KPIC" "-32 -call_nonpic"; do
  >   echo nop | as $options -o f.o &&
  >   kodrim -p f.o | sed -n 's/^private flags = //p;s/.*file format //p' | paste -sd' '
  > done
  elf32-tradbigmips 20000000: [no abi set] [mips3] [not 32bitmode]
  elf32-tradbigmips 1000: [abi=O32] [mips1] [not 32bitmode]
  elf32-ntradbigmips 20000020: [abi=N32] [mips3] [not 32bitmode]
  elf64-tradbigmips 20000000: [abi=64] [mips3] [not 32bitmode]
  elf32-tradlittlemips 1000: [abi=O32] [mips1] [not 32bitmode]
  elf32-ntradlittlemips 20000020: [abi=N32] [mips3] [not 32bitmode]
  elf64-tradlittlemips 20000000: [abi=64] [mips3] [not 32bitmode]
  elf32-tradbigmips 3000: [abi=EABI32] [mips1] [not 32bitmode]
  elf32-tradbigmips 20004000: [abi=EABI64] [mips3] [not 32bitmode]
  elf32-tradbigmips 20001100: [abi=O32] [mips3] [32bitmode]
  elf32-tradbigmips 1006: [abi=O32] [mips1] [not 32bitmode] [PIC] [CPIC]
  elf32-tradbigmips 1004: [abi=O32] [mips1] [not 32bitmode] [CPIC]

n64 records register use in .MIPS.options, every other ABI in .reginfo; both end up in the
record of the registers that the code uses.

  $ printf 'addu $2,$3,$31\nadd.s $f4,$f6,$f8\n' | as -64 -o f.o
  $ section-bytes f.o .MIPS.options
  01280000 00000000 8000000c 00000000 00000000 00000150 00000000 00000000 00000000 00000000
  $ printf 'addu $2,$3,$31\nadd.s $f4,$f6,$f8\n' | as -32 -o f.o
  $ section-bytes f.o .reginfo
  8000000c 00000000 00000150 00000000 00000000 00000000

.ent, .frame, .mask and .end describe a procedure in .pdr, and give the function its size.

  $ cat > p.s <<'END'
  > 	.globl f
  > 	.ent f
  > f:	.frame $sp,32,$31
  > 	.mask 0x80010000,-4
  > 	.fmask 0x00300000,-16
  > 	addiu $sp,$sp,-32
  > 	jr $31
  > 	.end f
  > END
  $ as -32 p.s -o p.o
  $ section-bytes p.o .pdr
  00000000 80010000 fffffffc 00300000 fffffff0 00000020 0000001d 0000001f
  $ kodrim -r -j .pdr p.o | sed -n '/R_MIPS/p'
  00000000 R_MIPS_32         f
  $ kodrim -t p.o | grep " f$" | tr "\t" " "
  00000000 g     F .text 00000008 f
