The processor runs MIPS IV, and what MIPS32 and MIPS64 share with it. The instructions that they
added in SPECIAL2 and SPECIAL3, and the others of release 2, stop a program although `as` takes
them under -mips32r2 and -mips64r2.

  $ printf '%s\n' 'SECTIONS { . = 0x80020000; .text : { *(.text) } }' \
  >   'SECTIONS { /DISCARD/ : { *(.reginfo .pdr .MIPS.abiflags .gnu.attributes) } }' > t.ld
  $ run() {
  >   printf '\t.text\n\t.globl __start\n__start:\n\tli $4,6\n\tli $5,7\n\t%s\n\tbreak 1023\n' \
  >     "$1" > t.s
  >   as -n32 -mips64r2 -G 0 t.s -o t.o && jov -T t.ld t.o -o t && simrun t
  >   echo "$1: $?"
  > }
  $ for insn in 'mul $4,$4,$5' 'madd $4,$5' 'clz $4,$5' 'dclo $4,$5' 'seb $4,$5' \
  >     'rotr $4,$5,3' 'ext $4,$5,1,2' 'dins $4,$5,3,4' 'wsbh $4,$5' 'dshd $4,$5'; do
  >   run "$insn" 2>&1 | sed 's/^simrun: //'
  > done
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  mul $4,$4,$5: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  madd $4,$5: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  clz $4,$5: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  dclo $4,$5: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  seb $4,$5: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  rotr $4,$5,3: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  ext $4,$5,1,2: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  dins $4,$5,3,4: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  wsbh $4,$5: 132
  ReservedInstruction at PC = 0x80020008
  stopped with SIGILL at 0x80020008
  dshd $4,$5: 132

What MIPS IV has runs: the product of 6 and 7 through LO, and a conditional move.

  $ run 'dmultu $4,$5
  > mflo $4
  > movn $4,$0,$0'
  dmultu $4,$5
  mflo $4
  movn $4,$0,$0: 42
