A jal to MIPS16 code becomes jalx; a call from code that is not PIC to a PIC function goes
through a stub that puts the function's address in $25 and falls into it; thread-local offsets
are biased by 0x7000 from the thread pointer and by 0x8000 within the module.

  $ cat > m16.s <<'END'
  > 	.set mips16
  > 	.text
  > 	.globl sixteen
  > 	.ent sixteen
  > sixteen:
  > 	jr $31
  > 	nop
  > 	.end sixteen
  > END
  $ cat > caller.s <<'END'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	jal sixteen
  > 	nop
  > 	jal picf
  > 	nop
  > 	.end __start
  > END
  $ cat > pic.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl picf
  > 	.ent picf
  > picf:
  > 	.frame $29,0,$31
  > 	.set noreorder
  > 	.cpload $25
  > 	.set reorder
  > 	jr $31
  > 	.end picf
  > END
  $ cat > tls.s <<'END'
  > 	.text
  > 	.globl tlsf
  > 	.ent tlsf
  > tlsf:
  > 	lui $2,%tprel_hi(tv)
  > 	addiu $2,$2,%tprel_lo(tv)
  > 	lui $3,%dtprel_hi(tv)
  > 	addiu $3,$3,%dtprel_lo(tv)
  > 	jr $31
  > 	nop
  > 	.end tlsf
  > 	.section .tdata,"awT",@progbits
  > 	.word 0
  > tv:	.word 1
  > END
  $ as -32 m16.s -o m16.o && as -32 caller.s -o caller.o && as -32 -KPIC pic.s -o pic.o
  $ as -32 tls.s -o tls.o
  $ jov -m elf32btsmip -o c caller.o m16.o pic.o tls.o 2>&1 | grep -v 'abicalls files with non-abicalls' || true
  $ kodrim -d c | grep -A3 '<__start>:' | tr -s '\t' ' '
  100000d0 <__start>:
  100000d0: 7400003c jalx 100000f0 <sixteen>
  100000d4: 00000000 nop
  100000d8: 0c000042 jal 10000108 <.pic.picf>
  $ kodrim -d c | grep -A3 '<.pic.picf>:' | tr -s '\t' ' '
  10000108 <.pic.picf>:
  10000108: 3c191000 lui t9,0x1000
  1000010c: 27390110 addiu t9,t9,272
  
  $ kodrim -t c | grep -E ' (sixteen|picf)$' | tr -s '\t' ' '
  100000f0 g F .text 00000006 0xf0 sixteen
  10000110 g F .text 00000014 picf
  $ kodrim -d c | grep -A5 '<tlsf>:' | tr -s '\t' ' '
  10000130 <tlsf>:
  10000130: 3c020000 lui v0,0x0
  10000134: 24429004 addiu v0,v0,-28668
  10000138: 3c030000 lui v1,0x0
  1000013c: 03e00008 jr ra
  10000140: 24638004 addiu v1,v1,-32764

A jump's field holds its target without the two low bits, so a call into MIPS16 code that is
only halfword-aligned cannot be expressed, neither by jalx from standard code nor by a MIPS16
jal; the link fails rather than enter the function two bytes early.

  $ cat > half.s <<'END'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	jal FROM_STANDARD
  > 	nop
  > 	.end __start
  > 	.set mips16
  > 	.ent aligned
  > aligned:
  > 	jr $31
  > 	.end aligned
  > 	.ent half
  > half:
  > 	jal FROM_MIPS16
  > 	.end half
  > END
  $ for calls in aligned,aligned half,aligned aligned,half; do
  >   sed -e "s/FROM_STANDARD/${calls%,*}/" -e "s/FROM_MIPS16/${calls#*,}/" half.s > calls.s
  >   as -32 -mips32 calls.s -o calls.o && jov -m elf32btsmip -o calls calls.o; echo "$calls: $?"
  > done
  aligned,aligned: 0
  jov: calls.o: .text+0x0: jump target is not on a word boundary
  jov: final link failed: Bad value
  half,aligned: 1
  jov: calls.o: .text+0xe: jump target is not on a word boundary
  jov: final link failed: Bad value
  aligned,half: 1
  $ sed -e 's/FROM_STANDARD/aligned/' -e 's/FROM_MIPS16/aligned/' half.s | as -32 -mips32 -o calls.o
  $ jov -m elf32btsmip -o calls calls.o && kodrim -d calls | grep jal | tr -s '\t' ' '
  10000090: 74000027 jalx 1000009c <aligned>
  1000009e: 1800 0027 jal 1000009c <aligned>

With --relax a register jump or call marked with R_MIPS_JALR, whatever its register, becomes a
branch when its target is within reach, measured from the delay slot; a plain final link turns only
jumps through $25 into branches.

  $ printf '\t.globl __start\n__start:\n\t.reloc 1f,R_MIPS_JALR,f\n1:\tjalr $4\n\tnop\n\t.reloc 2f,R_MIPS_JALR,f\n2:\tjr $5\n\tnop\n\t.globl f\nf:\tjr $31\n\tnop\n' > relax.s
  $ as -n32 relax.s -o relax.o && kodrim -r relax.o | grep JALR
  00000000 R_MIPS_JALR       f
  0000000c R_MIPS_JALR       f
  $ jov --relax relax.o -o relaxed && section-bytes relaxed .text | cut -d' ' -f1,4
  04110005 10000002
  $ jov relax.o -o plain && section-bytes plain .text | cut -d' ' -f1,4
  0080f809 00a00008
