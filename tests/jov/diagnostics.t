Undefined and duplicate symbols are reported with the function and line that refer to them,
one "In function" header for a run of messages about one function.

  $ cat > c.c <<'END'
  > extern int missing1(void), missing2(void);
  > int f(void) {
  >   return missing1()
  >     + missing2();
  > }
  > int g(void) { return missing1(); }
  > void __start(void) { f(); g(); }
  > END
  $ printf 'int f(void) { return 1; }\n' > d.c
  $ yrc -g -c c.c d.c
  $ jov c.o d.o -o p 2>&1 | sed "s|$PWD/||"; echo ${PIPESTATUS[0]}
  d.o: In function `f':
  d.c:1: multiple definition of `f'
  c.o:c.c:2: first defined here
  c.o: In function `f':
  c.c:3: undefined reference to `missing1'
  c.c:4: undefined reference to `missing2'
  c.o: In function `g':
  c.c:6: undefined reference to `missing1'
  1
  $ ls p
  ls: cannot access 'p': No such file or directory
  [2]

Five references to one undefined symbol are shown, and then that more follow.

  $ (printf '\t.set noreorder\n\t.globl __start\n__start:\n'
  >  for i in 1 2 3 4 5 6 7; do printf '\tjal m\n\tnop\n'; done) | as -n32 -o many.o
  $ jov many.o -o p
  many.o: In function `__start':
  (.text+0x0): undefined reference to `m'
  (.text+0x8): undefined reference to `m'
  (.text+0x10): undefined reference to `m'
  (.text+0x18): undefined reference to `m'
  (.text+0x20): undefined reference to `m'
  many.o:(.text+0x28): more undefined references to `m' follow
  [1]

Ten overflowing fields are shown, then the rest are counted as omitted.

  $ (printf '\t.set noreorder\n\t.globl __start\n__start:\n'
  >  for i in $(seq 12); do printf '\tlb $2,%%gp_rel(v%d)($28)\n' $i; done
  >  printf '\t.data\n'; for i in $(seq 12); do printf 'v%d: .word 0\n' $i; done
  >  printf '\t.space 0x20000\n') | as -n32 -G0 -o far.o
  $ jov far.o -o p
  jov: small-data section exceeds 64KB; lower small-data size limit (see option -G)
  far.o: In function `__start':
  (.text+0x0): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x4): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x8): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0xc): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x10): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x14): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x18): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x1c): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x20): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x24): relocation truncated to fit: R_MIPS_GPREL16 against `.data'
  (.text+0x28): additional relocation overflows omitted from the output
  [1]

A damaged input is named with the reason, and the link stops.

  $ head -c 300 many.o > cut.o
  $ jov cut.o -o p
  cut.o: file not recognized: File truncated
  [1]
  $ pek rcS cut.a many.o && jov cut.a -o p
  cut.a: could not read symbols: Archive has no index; run sorvit to add one
  [1]

With --warn-common a common symbol met again is reported: merged into a larger common, either
way round, or overridden by a definition.

  $ . $SUPPORT/linking.sh
  $ printf '.comm c,4\n' | object c1 && printf '.comm c,8\n' | object c2
  $ printf '\t.globl c\n\t.data\nc:\t.word 1\n' | object c3
  $ printf '\t.globl __start\n__start:\tnop\n' | object st
  $ jov --warn-common st.o c1.o c2.o -o wc && jov --warn-common st.o c2.o c1.o -o wc
  c2.o: warning: common of `c' overriding smaller common
  c1.o: warning: smaller common is here
  c1.o: warning: common of `c' overridden by larger common
  c2.o: warning: larger common is here
  $ jov --warn-common st.o c1.o c3.o -o wc && jov --warn-common st.o c3.o c1.o -o wc
  c3.o: warning: definition of `c' overriding common
  c1.o: warning: common is here
  c1.o: warning: common of `c' overridden by definition
  c3.o: warning: defined here

Each relocation against a symbol of a discarded section is reported, also when several in a row
name one symbol, as the halves of an address do.

  $ cat > d.s <<'END'
  > 	.text
  > 	.globl __start
  > __start:
  > 	lui $4,%hi(f)
  > 	addiu $4,$4,%lo(f)
  > 	lui $4,%hi(loc)
  > 	addiu $4,$4,%lo(loc)
  > 	jal f
  > 	nop
  > 	.section .text.f,"ax",@progbits
  > 	.globl f
  > f:	jr $31
  > loc:	nop
  > END
  $ printf 'SECTIONS { .text : { *(.text) } /DISCARD/ : { *(.text.f) } }\n' > d.ld
  $ as -n32 d.s -o d.o && jov -T d.ld d.o -o d; echo $?
  `f' referenced in section `.text' of d.o: defined in discarded section `.text.f' of d.o
  `f' referenced in section `.text' of d.o: defined in discarded section `.text.f' of d.o
  `.text.f' referenced in section `.text' of d.o: defined in discarded section `.text.f' of d.o
  `.text.f' referenced in section `.text' of d.o: defined in discarded section `.text.f' of d.o
  `f' referenced in section `.text' of d.o: defined in discarded section `.text.f' of d.o
  1

The report comes as well for an input whose only such symbol is a local one, and for one whose only
such symbol is defined in a discarded section of another input.

  $ cat > l.s <<'END'
  > 	.text
  > 	.globl __start
  > __start:
  > 	lui $4,%hi(loc)
  > 	addiu $4,$4,%lo(loc)
  > 	jal h
  > 	nop
  > 	.section .text.loc,"ax",@progbits
  > loc:	nop
  > END
  $ cat > m.s <<'END'
  > 	.text
  > 	.globl h
  > h:	jr $31
  > 	nop
  > 	.section .text.g,"ax",@progbits
  > 	.globl g
  > g:	nop
  > END
  $ printf '\t.globl __start\n__start:\n\tjal h\n\tnop\n\tjal g\n\tnop\n' > n.s
  $ for f in l m n; do as -n32 $f.s -o $f.o; done
  $ printf 'SECTIONS { .text : { *(.text) } /DISCARD/ : { *(.text.loc) *(.text.g) } }\n' > x.ld
  $ jov -T x.ld l.o m.o -o x; echo $?
  `.text.loc' referenced in section `.text' of l.o: defined in discarded section `.text.loc' of l.o
  `.text.loc' referenced in section `.text' of l.o: defined in discarded section `.text.loc' of l.o
  1
  $ jov -T x.ld n.o m.o -o x; echo $?
  `g' referenced in section `.text' of n.o: defined in discarded section `.text.g' of m.o
  1
