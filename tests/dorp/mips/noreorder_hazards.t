When a noreorder region follows reorder code, nops reserved before the region cover the hazards
that begin before it; those between two of the region's own instructions are the programmer's
to cover. The smallest form of a C library's fused multiply-add:

  $ cat > fma.s <<'END'
  > 	.text
  > 	.set	reorder
  > 	ctc1	$3, $31
  > 	.set	noreorder
  > 	nop
  > 	mtc1	$0, $f5
  > 	add.s	$f1, $f5, $f4
  > END
  $ for abi in "-32 -mips1" "-32 -mips2" "-n32 -mips3" "-n32 -mips4"; do
  >   as $abi fma.s -o fma.o 2>&1 | grep -v 'Float register should be even\|Assembler messages'
  >   mnemonics fma.o | tr '\n' ';'; echo
  > done
  ctc1 v1,$31;nop;mtc1 zero,$f5;add.s $f1,$f5,$f4;
  ctc1 v1,$31;nop;mtc1 zero,$f5;add.s $f1,$f5,$f4;
  ctc1 v1,$31;nop;mtc1 zero,$f5;add.s $f1,$f5,$f4;
  ctc1 v1,$31;nop;mtc1 zero,$f5;add.s $f1,$f5,$f4;

Every kind of hazard, in the ISAs that have it. Before the bar, the nops put between a reorder
region's last instruction and a reader in the noreorder region after it, with 0, 1 and 2 of the
region's instructions between them; after it, the nops around a source and its reader that are
both in the region, after a reorder instruction that is itself a source of a hazard of another
kind (with the programmer's one nop, in the second).

  $ cat > nops.awk <<'END'
  > { line[NR] = $0 }
  > END { n = NR; while (n > 0 && line[n] == "nop") n--
  >       c = 0; for (i = 1; i <= n; i++) c += line[i] == "nop"; print c }
  > END
  $ cat > sweep.sh <<'END'
  > while IFS='|' read -r name source reader; do
  >   line="$name:"
  >   for gap in 0 1 2; do
  >     fill=$(for i in $(seq $gap); do printf '\taddu $9,$10,$11\n'; done)
  >     printf '\t%s\n\t.set noreorder\n%s\n\t%s\n' "$source" "$fill" "$reader" > a.s
  >     as $1 a.s -o a.o && line="$line $(mnemonics a.o | awk -f nops.awk)"
  >   done
  >   line="$line |"
  >   for before in 'mflo $8' 'ctc1 $8,$31\n\t.set noreorder\n\tnop'; do
  >     printf "\\t$before\\n\\t.set noreorder\\n\\t%s\\n\\t%s\\n" "$source" "$reader" > b.s
  >     as $1 b.s -o b.o && line="$line $(mnemonics b.o | awk -f nops.awk)"
  >   done
  >   echo "$line"
  > done <<'ROWS'
  > load|lw $2,0($4)|addu $3,$2,$2
  > load, then a branch|lw $2,0($4)|beq $2,$0,.+8
  > coprocessor load|lwc1 $f2,0($4)|mov.s $f4,$f2
  > move to coprocessor|mtc1 $2,$f2|mov.s $f4,$f2
  > move from coprocessor|mfc1 $2,$f2|addu $3,$2,$2
  > control to coprocessor|ctc1 $2,$31|bc1t .+8
  > control from coprocessor|cfc1 $2,$31|addu $3,$2,$2
  > compare|c.eq.s $f2,$f4|bc1t .+8
  > from hi|mfhi $2|mult $3,$4
  > from lo|mflo $2|divu $0,$3,$4
  > coprocessor 0 move|mtc0 $2,$12|mfc0 $3,$12
  > ROWS
  > END
  $ sh sweep.sh "-32 -mips1"
  load: 1 0 0 | 0 1
  load, then a branch: 1 0 0 | 0 1
  coprocessor load: 1 0 0 | 0 1
  move to coprocessor: 1 0 0 | 0 1
  move from coprocessor: 1 0 0 | 0 1
  control to coprocessor: 2 1 0 | 0 1
  control from coprocessor: 1 0 0 | 0 1
  compare: 1 0 0 | 0 1
  from hi: 2 1 0 | 1 1
  from lo: 2 1 0 | 1 1
  coprocessor 0 move: 1 0 0 | 0 1
  $ sh sweep.sh "-n32 -mips3"
  load: 0 0 0 | 0 1
  load, then a branch: 0 0 0 | 0 1
  coprocessor load: 0 0 0 | 0 1
  move to coprocessor: 1 0 0 | 0 1
  move from coprocessor: 1 0 0 | 0 1
  control to coprocessor: 2 1 0 | 0 1
  control from coprocessor: 1 0 0 | 0 1
  compare: 1 0 0 | 0 1
  from hi: 2 1 0 | 1 1
  from lo: 2 1 0 | 1 1
  coprocessor 0 move: 1 0 0 | 0 1

(From hi and lo: the reorder region's mflo is two instructions from the mult or divu, which
needs one nop more.) A reorder region that ends in a branch fills its delay slot before the
region, and the region's instructions that follow are left as they are.

  $ for branch in 'jr $31' 'beq $2,$3,1f' 'jal f'; do
  >   printf '\tmfhi $8\n\t%s\n\t.set noreorder\n\tmult $8,$9\n\tmtc1 $0,$f6\n\tadd.s $f2,$f6,$f4\n1:\tnop\nf:\n' "$branch" > c.s
  >   as -32 -mips1 c.s -o c.o && mnemonics c.o | tr '\n' ';'; echo
  > done
  mfhi t0;jr ra;nop;mult t0,t1;mtc1 zero,$f6;add.s $f2,$f6,$f4;nop;nop;
  mfhi t0;beq v0,v1,18 <f-0x4>;nop;mult t0,t1;mtc1 zero,$f6;add.s $f2,$f6,$f4;nop;nop;
  mfhi t0;jal 1c <f>;nop;mult t0,t1;mtc1 zero,$f6;add.s $f2,$f6,$f4;nop;nop;
