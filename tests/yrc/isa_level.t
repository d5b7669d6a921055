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

So does every object of the run time, in every variant.

  $ cd $BUILD/lib/yrc/mips64-kaldrunex/*/
  $ for library in libyrc.a */libyrc.a */*/libyrc.a */*/*/libyrc.a; do
  >   folder=${library%libyrc.a}
  >   for file in $library ${folder}libm.a ${folder}libmorvux.a ${folder}crt*.o; do isa $file; done |
  >     sort | uniq -c | sed "s|^ *|${folder:-./}: |"
  > done | sort
  ./: 31 mips3
  el/: 31 mips3
  el/n64/: 31 mips3
  el/o32/: 31 mips2
  n64/: 31 mips3
  o32/: 31 mips2
  soft-float/: 31 mips3
  soft-float/el/: 31 mips3
  soft-float/el/n64/: 31 mips3
  soft-float/el/o32/: 31 mips2
  soft-float/n64/: 31 mips3
  soft-float/o32/: 31 mips2
