Each object the compiler makes says which floating-point ABI its code uses: 1 for double
precision in the floating-point unit, 2 for single precision alone, 3 for none.  Assembly that
does not say so itself is left unmarked.

  $ mark() { kodrim -s -j .gnu.attributes "$1" 2>/dev/null | sed -n 's/^ 0000 41\(000000 0f676e75 00010000 000704\|0f0000 00676e75 00010700 000004\)\(..\) .*/\2/p' | sort | uniq -c | sed 's/^ *//'; }
  $ printf 'float scale(float x) { return x * 2; }\n' > f.c
  $ for abi in 32 n32 64; do
  >   for float in "" -msingle-float -msoft-float "-msingle-float -msoft-float"; do
  >     yrc -c -O1 -mabi=$abi -EL $float f.c -o f.o && echo "-mabi=$abi $float: $(mark f.o)"
  >   done
  > done
  -mabi=32 : 1 01
  -mabi=32 -msingle-float: 1 02
  -mabi=32 -msoft-float: 1 03
  -mabi=32 -msingle-float -msoft-float: 1 03
  -mabi=n32 : 1 01
  -mabi=n32 -msingle-float: 1 02
  -mabi=n32 -msoft-float: 1 03
  -mabi=n32 -msingle-float -msoft-float: 1 03
  -mabi=64 : 1 01
  -mabi=64 -msingle-float: 1 02
  -mabi=64 -msoft-float: 1 03
  -mabi=64 -msingle-float -msoft-float: 1 03
  $ printf 'f:\n\tjr $31\n\tnop\n' > a.s && cp a.s b.S
  $ yrc -c -msoft-float a.s b.S && mark a.o && mark b.o
  $ printf '\t.gnu_attribute 4, 3\nf:\n\tjr $31\n\tnop\n' > c.S && yrc -c c.S && mark c.o
  1 03

Each variant of the run time carries its own mark in every member of its libraries; the start
files are assembly and unmarked.

  $ cd $BUILD/lib/yrc/mips64-kaldrunex/*/
  $ for library in */libyrc.a */*/libyrc.a */*/*/libyrc.a libyrc.a; do
  >   folder=${library%libyrc.a}
  >   echo "${folder:-./}: $(pek t $library | wc -l) $(pek t ${folder}libm.a | wc -l) $(pek t ${folder}libmorvux.a | wc -l)" \
  >     $(for file in $library ${folder}libm.a ${folder}libmorvux.a ${folder}crt*.o; do mark $file; done)
  > done | sort
  ./: 30 1 1 30 01 1 01 1 01
  el/: 30 1 1 30 01 1 01 1 01
  el/n64/: 30 1 1 30 01 1 01 1 01
  el/o32/: 30 1 1 30 01 1 01 1 01
  n64/: 30 1 1 30 01 1 01 1 01
  o32/: 30 1 1 30 01 1 01 1 01
  soft-float/: 30 1 1 30 03 1 03 1 03
  soft-float/el/: 30 1 1 30 03 1 03 1 03
  soft-float/el/n64/: 30 1 1 30 03 1 03 1 03
  soft-float/el/o32/: 30 1 1 30 03 1 03 1 03
  soft-float/n64/: 30 1 1 30 03 1 03 1 03
  soft-float/o32/: 30 1 1 30 03 1 03 1 03
  $ cd - > /dev/null

So every program of every variant, C and C++ with their libraries, links without a word and
says what it is; a hard-float object in a soft-float program is named.

  $ cat > p.cc <<'END'
  > #include <stdio.h>
  > #include <math.h>
  > struct s { virtual double f(double x) { return sqrt(x); } };
  > int main(void) { s *p = new s; printf("%g\n", p->f(2.25)); delete p; return 0; }
  > END
  $ cp p.cc p.c && sed -i 's/struct s {.*/double f(double x) { return sqrt(x); }/; s/s \*p = new s; //; s/p->f/f/; s/ delete p;//' p.c
  $ for abi in 32 n32 64; do
  >   for order in EB EL; do
  >     for float in -mhard-float -msoft-float; do
  >       run="-mabi=$abi -$order $float"
  >       yrc $run -O1 -T sim.lds p.c -lm -o pc && yrc++ $run -O1 -T sim.lds p.cc -lm -o pcc
  >       echo "$run: $(mark pc) $(mark pcc) $(simrun pc) $(simrun pcc)"
  >     done
  >   done
  > done
  -mabi=32 -EB -mhard-float: 1 01 1 01 1.5 1.5
  -mabi=32 -EB -msoft-float: 1 03 1 03 1.5 1.5
  -mabi=32 -EL -mhard-float: 1 01 1 01 1.5 1.5
  -mabi=32 -EL -msoft-float: 1 03 1 03 1.5 1.5
  -mabi=n32 -EB -mhard-float: 1 01 1 01 1.5 1.5
  -mabi=n32 -EB -msoft-float: 1 03 1 03 1.5 1.5
  -mabi=n32 -EL -mhard-float: 1 01 1 01 1.5 1.5
  -mabi=n32 -EL -msoft-float: 1 03 1 03 1.5 1.5
  -mabi=64 -EB -mhard-float: 1 01 1 01 1.5 1.5
  -mabi=64 -EB -msoft-float: 1 03 1 03 1.5 1.5
  -mabi=64 -EL -mhard-float: 1 01 1 01 1.5 1.5
  -mabi=64 -EL -msoft-float: 1 03 1 03 1.5 1.5
  $ printf 'double half(double x) { return x / 2; }\n' > half.c
  $ printf '#include <stdio.h>\ndouble half(double);\nint main(void) { printf("%%g\\n", half(5)); return 0; }\n' > use.c
  $ yrc -O1 -c half.c -o half_hard.o
  $ yrc -O1 -msoft-float -T sim.lds use.c half_hard.o -o mixfp 2>&1 | sed 's|^.*jov: ||'
  Warning: half_hard.o uses hard float, mixfp uses soft float
