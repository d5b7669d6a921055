A %hi/%lo pair of an address whose low half is 0x8000 or more: the high half takes the carry.

  $ cat > a.s <<'END'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	lui $4,%hi(var)
  > 	addiu $4,$4,%lo(var)
  > 	jr $31
  > 	nop
  > 	.end __start
  > END
  $ cat > b.s <<'END'
  > 	.data
  > 	.space 0x8010
  > 	.globl var
  > var:	.word 1
  > END
  $ as -32 a.s -o a.o && as -32 b.s -o b.o && jov -m elf32btsmip -o p a.o b.o
  $ kodrim -t p | grep ' var$' | tr -s '\t' ' '
  100180d0 g O .data 00000000 var
  $ kodrim -d p | grep -A3 '<__start>:' | tr -s '\t' ' '
  100000b0 <__start>:
  100000b0: 3c041002 lui a0,0x1002
  100000b4: 03e00008 jr ra
  100000b8: 248480d0 addiu a0,a0,-32560

A 64-bit gp setup composes three relocations at one place, in both byte orders, and the linked
pair adds up to _gp.

  $ cat > g.s <<'END'
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:
  > 	lui $28,%hi(%neg(%gp_rel(f)))
  > 	addiu $28,$28,%lo(%neg(%gp_rel(f)))
  > 	daddu $28,$28,$25
  > 	jr $31
  > 	nop
  > 	.end f
  > END
  $ for order in EB EL; do
  >   as -64 -$order g.s -o g.o && kodrim -r -j .text g.o | grep R_MIPS
  > done
  0000000000000000 R_MIPS_GPREL16    f
  0000000000000000 R_MIPS_SUB        *ABS*
  0000000000000000 R_MIPS_HI16       *ABS*
  0000000000000004 R_MIPS_GPREL16    f
  0000000000000004 R_MIPS_SUB        *ABS*
  0000000000000004 R_MIPS_LO16       *ABS*
  0000000000000000 R_MIPS_GPREL16    f
  0000000000000000 R_MIPS_SUB        *ABS*
  0000000000000000 R_MIPS_HI16       *ABS*
  0000000000000004 R_MIPS_GPREL16    f
  0000000000000004 R_MIPS_SUB        *ABS*
  0000000000000004 R_MIPS_LO16       *ABS*
  $ as -64 g.s -o g.o && jov -m elf64btsmip -e f -o g g.o
  $ kodrim -t g | grep -w '_gp\|f$' | tr -s '\t' ' '
  00000000100000a0 g F .text 0000000000000014 f
  00000000100180b0 g *ABS* 0000000000000000 _gp
  $ kodrim -d g | grep -A2 '<f>:' | tr -s '\t' ' '
  00000000100000a0 <f>:
   100000a0: 3c1c0002 lui gp,0x2
   100000a4: 279c8010 addiu gp,gp,-32752

Objects of different ABIs, or of ISAs that do not run one another's code, do not link; compatible
ones give the merged flags.

  $ printf '\t.text\n\tnop\n' > n.s
  $ as -32 n.s -o o32.o && as -n32 n.s -o n32.o
  $ as -32 -mips32 n.s -o mips32.o && as -32 -mips4 n.s -o mips4.o && as -32 -mips2 n.s -o mips2.o
  $ jov -m elf32btsmip -e 0 -o x o32.o n32.o
  jov: n32.o: ABI is incompatible with that of the selected emulation
  jov: failed to merge target specific data of file n32.o
  [1]
  $ jov -m elf32btsmip -e 0 -o x mips32.o mips4.o
  jov: mips4.o: linking mips:8000 module with previous mips:isa32 modules
  jov: failed to merge target specific data of file mips4.o
  [1]
  $ jov -m elf32btsmip -e 0 -o x mips2.o mips32.o && kodrim -p x | grep 'private flags'
  private flags = 50001000: [abi=O32] [mips32] [not 32bitmode]

A non-PIC executable against a shared library: a PLT entry for the call, a copy relocation for
the data, and the MIPS dynamic tags.

  $ cat > lib.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl libf
  > 	.ent libf
  > libf:
  > 	.set noreorder
  > 	.cpload $25
  > 	.set reorder
  > 	lw $2,%got(libv)($28)
  > 	jr $31
  > 	.end libf
  > 	.data
  > 	.globl libv
  > 	.type libv,@object
  > 	.size libv,4
  > libv:	.word 7
  > END
  $ cat > main.s <<'END'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	jal libf
  > 	lui $2,%hi(libv)
  > 	lw $2,%lo(libv)($2)
  > 	.end __start
  > END
  $ as -32 -KPIC lib.s -o lib.o && jov -m elf32btsmip -shared -o libx.so lib.o
  $ as -32 main.s -o main.o && jov -m elf32btsmip -o m main.o libx.so
  jov: libx.so: warning: linking abicalls files with non-abicalls files
  $ kodrim -R m | grep R_MIPS
  00000000 R_MIPS_NONE       *ABS*
  10010460 R_MIPS_COPY       libv
  1001044c R_MIPS_JUMP_SLOT  libf
  $ kodrim -p m | grep -E '^  (NEEDED|PLTGOT|MIPS_|PLTREL|JMPREL|DT_MIPS)'
    NEEDED               libx.so
    MIPS_RLD_MAP         0x10010440
    PLTGOT               0x10010450
    MIPS_RLD_VERSION     0x00000001
    MIPS_FLAGS           0x00000002
    MIPS_BASE_ADDRESS    0x10000000
    MIPS_LOCAL_GOTNO     0x00000002
    MIPS_SYMTABNO        0x0000000d
    MIPS_UNREFEXTNO      0x00000010
    MIPS_GOTSYM          0x0000000d
    PLTREL               0x00000011
    JMPREL               0x100003c4
    PLTRELSZ             0x00000008
    DT_MIPS_PLTGOT       0x10010444
  $ kodrim -d -j .plt m | grep '>:'
  100003e0 <_PROCEDURE_LINKAGE_TABLE_>:
  10000400 <libf@plt>:
  $ kodrim -t m | grep -w 'libv\|libf' | tr -s '\t' ' '
  00000000 F *UND* 00000000 libf
  10010460 g O .bss 00000004 libv
  $ kodrim -d -j .text m | grep -A4 '<__start>:' | tr -s '\t' ' '
  10000420 <__start>:
  10000420: 0c000100 jal 10000400 <libf@plt>
  10000424: 00000000 nop
  10000428: 3c021001 lui v0,0x1001
  1000042c: 8c420460 lw v0,1120(v0)

A copy of library data whose size is not known is refused, in .data or in .bss, in either class:
the program's copy would hold none of the data and overlap whatever followed it.

  $ for way in .data:32:elf32btsmip .bss:64:elf64btsmip; do
  >   IFS=: read section abi emulation <<< "$way"
  >   printf '\t%s\n\t.globl d\n\t.type d,@object\nd:\t.word 7\n' $section > nosize.s
  >   as -$abi -KPIC nosize.s -o nosize.o && jov -m $emulation -shared -o libn.so nosize.o
  >   printf '\t.globl __start\n__start:\n\tlui $2,%%hi(d)\n\tlw $2,%%lo(d)($2)\n' > use.s
  >   as -$abi use.s -o use.o && jov -m $emulation -o u use.o libn.so; echo "status $?"
  > done 2>&1 | grep -v abicalls
  jov: libn.so: dynamic symbol `d' has no size, so it cannot be copied
  jov: failed to set dynamic section sizes: Bad value
  status 1
  jov: libn.so: dynamic symbol `d' has no size, so it cannot be copied
  jov: failed to set dynamic section sizes: Bad value
  status 1
  $ test -e u
  [1]

The PLT forms the addresses of its `.got.plt' words from two 16-bit halves, so an n64 program
whose `.got.plt' lies, wholly or in part, outside the sign-extended 32-bit addresses is refused.

  $ as -64 -KPIC lib.s -o lib64.o && jov -m elf64btsmip -shared -o lib64.so lib64.o
  $ as -64 main.s -o main64.o
  $ for data in 0x7fff0000 0x7ffffff0 0x180000000; do
  >   jov -m elf64btsmip -Tdata=$data -o m64 main64.o lib64.so 2>&1 | grep -v abicalls
  >   kodrim -h m64 | grep got.plt | tr -s ' ' | cut -d' ' -f3-5
  > done
  .got.plt 00000018 000000007fff0008
  jov: `.got.plt' at 0x7ffffff8 lies beyond the 32-bit addresses that PLT code can reach
  jov: final link failed: Bad value
  kodrim: 'm64': No such file
  jov: `.got.plt' at 0x180000008 lies beyond the 32-bit addresses that PLT code can reach
  jov: final link failed: Bad value
  kodrim: 'm64': No such file

A weak alias needs no size of its own: the program copies its strong name's data, and the alias
goes with it. So too where the data opens the library's .data, as its marker `_fdata' does.

  $ for lead in '\t.word 0\n' ''; do
  >   printf "\t.data\n$lead\t.globl d\n\t.type d,@object\n\t.size d,8\nd:\n" > alias.s
  >   printf '\t.weak w\n\t.type w,@object\nw:\t.word 7,8\n' >> alias.s
  >   as -32 -KPIC alias.s -o alias.o && jov -m elf32btsmip -shared -o liba.so alias.o
  >   sed 's/(d)/(w)/' use.s | as -32 -o use.o && jov -m elf32btsmip -o u use.o liba.so 2>/dev/null
  >   kodrim -R u | grep COPY
  >   kodrim -t u | grep -w '[dw]$' | tr '\t' ' '
  > done
  100103d0 R_MIPS_COPY       d
  100103d0  w    O .bss 00000000 w
  100103d0 g     O .bss 00000008 d
  100103d0 R_MIPS_COPY       d
  100103d0  w    O .bss 00000000 w
  100103d0 g     O .bss 00000008 d
