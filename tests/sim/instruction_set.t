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

Every row of the MIPS instruction sets in the assembler's table runs alone on the processor, and
those refused as reserved are exactly the ones outside what it runs: SPECIAL2 and SPECIAL3, the
other additions of release 2 (the hazard barriers of jumps among them), paired singles but for
their conditional moves, the system coprocessor's control moves and a select other than 0 for its
doubleword moves, debug return, wait, and coprocessor 3, whose opcodes MIPS IV gave to the indexed
floating-point loads and stores.

  $ python3 -m mips_rows simulate $SUPPORT/../..
  398 of 583 rows run; refused:
  abs.ps add.ps alnv.ps c.f.ps c.un.ps c.eq.ps c.ueq.ps c.olt.ps c.ult.ps c.ole.ps c.ule.ps c.sf.ps
  c.ngle.ps c.seq.ps c.ngl.ps c.lt.ps c.nge.ps c.le.ps c.ngt.ps cfc0 clo clz ctc0 cvt.s.pl cvt.s.pu
  cvt.ps.s dclo dclz deret dext dextm dextu di dins dinsm dinsu dmfc0 dmtc0 dror drorv dror32 drotrv
  drotr32 dsbh dshd ei ext ins jr.hb jalr.hb luxc1 madd.ps madd maddu mfhc1 mov.ps msub.ps msub
  msubu mthc1 mul.ps mul neg.ps nmadd.ps nmsub.ps pll.ps plu.ps pul.ps puu.ps rdhwr rdpgpr ror rorv
  rotrv sdbbp seb seh sub.ps suxc1 swc3 synci wait wrpgpr wsbh udi0 udi1 udi2 udi3 udi4 udi5 udi6
  udi7 udi8 udi9 udi10 udi11 udi12 udi13 udi14 udi15 bc3f bc3fl bc3t bc3tl cfc3 ctc3 dmfc3 dmtc3
  mfc3 mtc3
