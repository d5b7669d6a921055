Each object says the ISA level its code was compiled for: MIPS II for o32, which is what the
compiler proper makes unless told otherwise, MIPS III for n32 and n64, or the level or
processor asked for. The disassembler reads an object by that mark.

  $ isa() { kodrim -p "$1" | sed -n 's/^private flags = [0-9a-f]*: \(\[abi=[^]]*\] \)\?\[\([^]]*\)\].*/\2/p'; }
  $ printf 'double g = 2.5;\nint f(double *p, int a, int b) { double x = *p * 2; g = x; return a / b; }\n' > f.c
  $ for options in -mabi=32 "-mabi=32 -mips32" "-mabi=32 -march=mips32r2" -mabi=n32 "-mabi=n32 -mips4" -mabi=64 "-mabi=64 -march=mips64r2" ""; do
  >   yrc $options -O2 -c f.c -o f.o && echo "$options: $(isa f.o)"
  > done
  -mabi=32: mips2
  -mabi=32 -mips32: mips32
  -mabi=32 -march=mips32r2: mips32r2
  -mabi=n32: mips3
  -mabi=n32 -mips4: mips4
  -mabi=64: mips3
  -mabi=64 -march=mips64r2: mips64r2
  : mips3
  $ yrc -mabi=32 -O2 -c f.c -o f.o && mnemonics f.o | grep -o '^\(ldc1\|sdc1\|teq\|\.word\)' | sort
  ldc1
  sdc1
  teq

Assembly written by hand, with or without the preprocessor, is not the compiler proper's: it
keeps the assembler's own MIPS I and the nop that a load's delay needs there. Preprocessed C is
the compiler proper's again.

  $ printf '\t.text\nf:\n\tlw $2,0($4)\n\taddu $2,$2,$5\n' > h.s
  $ cp h.s h.S
  $ yrc -mabi=32 -E f.c -o f.i
  $ for file in h.s h.S f.i; do
  >   yrc -mabi=32 -c $file -o f.o && echo "$file: $(isa f.o)"
  > done
  h.s: mips1
  h.S: mips1
  f.i: mips2
  $ yrc -mabi=32 -c -x assembler h.s -o f.o && mnemonics f.o | head -3
  lw v0,0(a0)
  nop
  addu v0,v0,a1
  $ yrc -mabi=32 -mips2 -c h.s -o f.o && isa f.o && mnemonics f.o | head -2
  mips2
  lw v0,0(a0)
  addu v0,v0,a1

So does every object of the run time, in every variant; its start files are written by hand,
hold MIPS I code and say so.

  $ cd $BUILD/lib/yrc/mips64-kaldrunex/*/
  $ for library in libyrc.a */libyrc.a */*/libyrc.a */*/*/libyrc.a; do
  >   folder=${library%libyrc.a}
  >   for file in $library ${folder}libm.a ${folder}libmorvux.a ${folder}crt*.o; do isa $file; done |
  >     sort | uniq -c | sed "s|^ *|${folder:-./}: |"
  > done | sort
  ./: 36 mips3
  el/: 36 mips3
  el/n64/: 36 mips3
  el/o32/: 32 mips2
  el/o32/: 4 mips1
  n64/: 36 mips3
  o32/: 32 mips2
  o32/: 4 mips1
  soft-float/: 36 mips3
  soft-float/el/: 36 mips3
  soft-float/el/n64/: 36 mips3
  soft-float/el/o32/: 32 mips2
  soft-float/el/o32/: 4 mips1
  soft-float/n64/: 36 mips3
  soft-float/o32/: 32 mips2
  soft-float/o32/: 4 mips1
