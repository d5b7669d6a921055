An n32 halfword relocation writes its field.

  $ printf '\t.data\n\t.half v\n\t.half 0\n\t.text\n\t.globl __start\n__start:\n\tjr $31\n\tnop\n' > h.s
  $ printf '\t.globl v\n\tv = 0x1234\n' > v.s
  $ as -n32 h.s -o h.o && as -n32 v.s -o v.o && jov -m elf32btsmipn32 -o h h.o v.o
  $ kodrim -s -j .data h | tail -1 | cut -c1-20
   100100c0 00001234 0

A PIC function placed far above the gp value still sets it up: the displacement is negative.

  $ cat > far.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	.frame $29,0,$31
  > 	.set noreorder
  > 	.cpload $25
  > 	.set reorder
  > 	lw $2,%got(dat)($28)
  > 	jr $31
  > 	.end __start
  > 	.data
  > 	.globl dat
  > dat:	.word 1
  > END
  $ as -32 -KPIC far.s -o far.o && jov -m elf32btsmip -Ttext=0x20000000 -Tdata=0x10000000 -o far far.o
  $ kodrim -t far | grep -w _gp | cut -c1-8
  10008000
  $ kodrim -d far | grep -A2 '<__start>:' | tr -s '\t' ' '
  20000000 <__start>:
  20000000: 3c1cf001 lui gp,0xf001
  20000004: 279c8000 addiu gp,gp,-32768

A high part without its low part is reported, and the link goes on with a low part of 0 (the
lui is in the delay slot).

  $ printf '\t.text\n\t.globl __start\n__start:\n\tlui $2,%%hi(x)\n\tjr $31\n\tnop\n\t.data\n\t.space 0x9000\nx:\t.word 1\n' > hi.s
  $ as -32 hi.s -o hi.o && jov -m elf32btsmip -o hi hi.o
  jov: hi.o: Can't find matching LO16 reloc against `.data' for R_MIPS_HI16 at 0x4 in section `.text'
  $ kodrim -t hi | grep ' x$' | cut -c1-8
  100190c0
  $ kodrim -s -j .text hi | tail -1 | cut -c11-27
  03e00008 3c021001

Thread-local references with addends to a local symbol of a shared library: equal ones share
their GOT words, and each word holds the offset with its addend.

  $ cat > tls.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:
  > 	.frame $29,0,$31
  > 	.set noreorder
  > 	.cpload $25
  > 	.set reorder
  > 	addiu $4,$28,%tlsgd(tv+8)
  > 	addiu $5,$28,%tlsgd(tv+8)
  > 	lw $6,%gottprel(tv+4)($28)
  > 	jr $31
  > 	.end f
  > 	.section .tdata,"awT",@progbits
  > tv:	.word 1, 2, 3, 4
  > END
  $ as -n32 -KPIC tls.s -o tls.o && jov -m elf32btsmipn32 -shared -o tls.so tls.o
  $ kodrim -R tls.so | grep TLS
  00010358 R_MIPS_TLS_DTPMOD32  *ABS*
  00010360 R_MIPS_TLS_TPREL32  *ABS*
  $ kodrim -s -j .got tls.so | sed -n '/^ /p'
   10350 00000000 80000000 00000000 ffff8008  ................
   10360 00000004                             ....            
  $ kodrim -d tls.so | grep -E '(addiu|lw)\s+a[0-2],' | tr -s '\t' ' ' | cut -d' ' -f3-
  27848018 addiu a0,gp,-32744
  27858018 addiu a1,gp,-32744
  8f868020 lw a2,-32736(gp)

A GOT page reference to a symbol that the library does not define loads the symbol's own global
GOT word: the first after the local ones (3 words of 8 bytes, 0x7ff0 below gp), for the first
global dynamic symbol.

  $ cat > page.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:
  > 	.frame $29,0,$31
  > 	.set noreorder
  > 	.cpsetup $25,$1,f
  > 	.set reorder
  > 	ld $2,%got_page(ext)($28)
  > 	daddiu $2,$2,%got_ofst(ext)
  > 	jr $31
  > 	.end f
  > END
  $ as -64 -KPIC page.s -o page.o && jov -m elf64btsmip -shared -o page.so page.o
  $ kodrim -p page.so | grep -E 'GOTSYM|LOCAL_GOTNO'
    MIPS_LOCAL_GOTNO     0x0000000000000003
    MIPS_GOTSYM          0x000000000000000b
  $ kodrim -T page.so | grep -E '^[0-9a-f]{16} ' | sed -n '11p' | tr -s '\t ' ' '
  0000000000000000 D *UND* 0000000000000000 ext
  $ kodrim -d page.so | grep -E '\s(ld|daddiu)\s+v0' | tr -s '\t' ' ' | cut -d' ' -f3-
  df828028 ld v0,-32728(gp)
  64420000 daddiu v0,v0,0

A global symbol's GOT word holds the symbol's own address, with no room for an offset from it:
a GOT reference with an addend to a global symbol is refused, naming the input, the place and the
relocation, in each record layout and for thread-local words too. A page reference is the
exception, for its partner adds the offset; against a symbol that the library does not define it
loads the global word, and the offset goes into the partner.

  $ cat > plus.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:
  > 	nop
  > 	REFERENCE
  > 	.end f
  > 	.data
  > 	.globl g
  > g:	.word 1, 2, 3
  > 	.section .tdata,"awT",@progbits
  > 	.globl tv
  > tv:	.word 1, 2, 3
  > END
  $ while read abi emulation reference; do
  >   sed "s/REFERENCE/$reference/" plus.s > p.s
  >   as ${abi/,/ } -KPIC p.s -o p.o && jov -m $emulation -shared -o p.so p.o || echo "status $?"
  >   jov -m $emulation -e f -o p p.o 2>/dev/null || echo "status $?"
  > done <<'END'
  > -32 elf32btsmip lw $2,%call16(g+8)($28)
  > -n32,-EL elf32ltsmipn32 lw $2,%got_disp(g+4)($28)
  > -64 elf64btsmip ld $2,%got_disp(g+4)($28)
  > -n32 elf32btsmipn32 addiu $4,$28,%tlsgd(tv+8)
  > -64,-EL elf64ltsmip ld $4,%gottprel(tv+4)($28)
  > END
  jov: p.o: .text+0x4: R_MIPS_CALL16 against `g' has an addend, which its GOT entry cannot hold
  jov: final link failed: Bad value
  status 1
  status 1
  jov: p.o: .text+0x4: R_MIPS_GOT_DISP against `g' has an addend, which its GOT entry cannot hold
  jov: final link failed: Bad value
  status 1
  status 1
  jov: p.o: .text+0x4: R_MIPS_GOT_DISP against `g' has an addend, which its GOT entry cannot hold
  jov: final link failed: Bad value
  status 1
  status 1
  jov: p.o: .text+0x4: R_MIPS_TLS_GD against `tv' has an addend, which its GOT entry cannot hold
  jov: final link failed: Bad value
  status 1
  status 1
  jov: p.o: .text+0x4: R_MIPS_TLS_GOTTPREL against `tv' has an addend, which its GOT entry cannot hold
  jov: final link failed: Bad value
  status 1
  status 1
  $ sed 's/(ext)/(ext+0x10)/' page.s > page16.s
  $ as -64 -KPIC page16.s -o page16.o && jov -m elf64btsmip -shared -o page16.so page16.o
  $ kodrim -d page16.so | grep -E '\s(ld|daddiu)\s+v0' | tr -s '\t' ' ' | cut -d' ' -f3-
  df828028 ld v0,-32728(gp)
  64420010 daddiu v0,v0,16

A composed n32 or n64 relocation in a section's last word is applied, in final and relocatable
links alike: only its last part writes the field, though `R_MIPS_SUB` is a doubleword. gp is
0x18000 above __start, so %hi gives 2 and %lo -32768.

  $ cat > last.s <<'EOF'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	nop
  > 	nop
  > 	PENULTIMATE
  > 	ULTIMATE
  > 	.end __start
  > EOF
  $ hi='lui $gp,%hi(%neg(%gp_rel(__start)))'
  $ lo='addiu $gp,$gp,%lo(%neg(%gp_rel(__start)))'
  $ for abi in 64:elf64btsmip n32:elf32btsmipn32; do
  >   for order in "$lo:$hi" "$hi:$lo"; do
  >     sed -e "s/PENULTIMATE/${order%%:*}/" -e "s/ULTIMATE/${order#*:}/" last.s > c.s
  >     as -${abi%%:*} c.s -o c.o && jov -m ${abi#*:} -o c c.o && mnemonics c | tail -2 | xargs
  >     jov -m ${abi#*:} -r -o r.o c.o && jov -m ${abi#*:} -o r r.o && cmp c r
  >   done
  > done
  addiu gp,gp,-32768 lui gp,0x2
  lui gp,0x2 addiu gp,gp,-32768
  addiu gp,gp,-32768 lui gp,0x2
  lui gp,0x2 addiu gp,gp,-32768
