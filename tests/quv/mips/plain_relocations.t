The relocations that most programs are made of (%hi, %lo, jumps and words against global symbols)
get the same fields whether or not the link keeps its relocations, which works every one of them
out in full, in all three ABIs: REL records with their addends in the fields and RELA ones.

  $ cat > p.s <<'END'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	lui $4,%hi(var+8)
  > 	addiu $4,$4,%lo(var+8)
  > 	jal f+8
  > 	nop
  > 	lui $5,%hi(near)
  > 	lw $5,%lo(near)($5)
  > 	j f
  > 	nop
  > 	jal f-4
  > 	nop
  > 	.end __start
  > 	.data
  > near:	.word f, var+4, near
  > END
  $ cat > q.s <<'END'
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:	jr $31
  > 	nop
  > 	.end f
  > 	.data
  > 	.space 0x8010
  > 	.globl var
  > var:	.word 1, 2, 3
  > END
  $ for abi in 32:elf32btsmip n32:elf32btsmipn32 64:elf64btsmip; do
  >   as -${abi%:*} p.s -o p.o && as -${abi%:*} q.s -o q.o &&
  >   jov -m ${abi#*:} p.o q.o -o plain && jov -m ${abi#*:} -q p.o q.o -o kept &&
  >   kodrim -s -j .text -j .data -j .pdr plain | tail -n +3 > plain.txt &&
  >   kodrim -s -j .text -j .data -j .pdr kept | tail -n +3 | cmp - plain.txt && echo ${abi%:*}
  > done
  32
  n32
  64

The o32 fields: the high half of var+8 takes the carry of its low half, the jumps reach f+8 and f-4,
and the words hold f, var+4 and near.

  $ as -32 p.s -o p.o && as -32 q.s -o q.o && jov -m elf32btsmip p.o q.o -o plain
  $ vyn -n plain | grep -E ' (f|near|var)$'
  100000e0 T f
  100100f0 d near
  10018110 D var
  $ kodrim -d -j .text plain | grep -A10 '<__start>:' | tr -s '\t' ' '
  100000b0 <__start>:
  100000b0: 3c041002 lui a0,0x1002
  100000b4: 0c00003a jal 100000e8 <f+0x8>
  100000b8: 24848118 addiu a0,a0,-32488
  100000bc: 00000000 nop
  100000c0: 3c051001 lui a1,0x1001
  100000c4: 8ca500f0 lw a1,240(a1)
  100000c8: 08000038 j 100000e0 <f>
  100000cc: 00000000 nop
  100000d0: 0c000037 jal 100000dc <__start+0x2c>
  100000d4: 00000000 nop
  $ kodrim -s -j .data plain | sed -n 5p | cut -c1-45
   100100f0 100000e0 10018114 100100f0 00000000

A jump out of its 256 MB region is still reported, with and without an addend.

  $ printf '\t.globl __start\n__start:\n\tjal far\n\tnop\n\tjal far+4\n\tnop\n\t.section .far,"ax",@progbits\n\t.globl far\nfar:\tjr $31\n\tnop\n' | as -32 -o j.o
  $ jov -m elf32btsmip --section-start .far=0x20000000 j.o -o j
  j.o: In function `__start':
  (.text+0x0): relocation truncated to fit: R_MIPS_26 against `far'
  (.text+0x8): relocation truncated to fit: R_MIPS_26 against `far'
  [1]
