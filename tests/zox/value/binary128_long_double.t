Under n32 and n64 a `long double` is an IEEE binary128 number, in either byte order, with or
without a floating-point unit: in memory, in arguments, as a result (in $f0 and $f2, or in v0
and a0 without a unit), in calls from the debugger, and in arithmetic, which keeps all of its
113 bits.

  $ cat > ld.c <<'END'
  > long double two5 = 2.5L;
  > long double tenth = 0.1L;
  > __attribute__((noinline)) long double ldret(long double x) { return x * 2; }
  > __attribute__((noinline)) long double ld2(int i, long double x, long double y) { return x / y + i; }
  > int main(void) {
  >   long double r = ldret(two5);
  >   long double q = ld2(1, tenth, 3);
  >   return (int)(r + q);
  > }
  > END
  $ build() {
  >   yrc -g $1 -T sim.lds ld.c -o ld
  > }
  $ session() {
  >   zox -nx -batch ld -ex 'target sim' -ex load -ex 'break ldret' -ex 'break ld2' -ex run \
  >     -ex finish -ex continue -ex finish -ex delete -ex 'print ldret(two5)' \
  >     -ex 'print ld2(2, tenth, 3)' -ex 'print tenth' -ex 'print tenth * 3' -ex 'print -tenth / 3' \
  >     -ex 'print (long double)1 / 3' -ex 'print (double)tenth' -ex 'print (float)tenth' \
  >     -ex 'print/x two5' -ex 'print two5 == 2.5' -ex 'print sizeof(two5)' \
  >     -ex 'print tenth * 3 == (long double)3 / 10' -ex 'print tenth * 3 > (long double)3 / 10' 2>&1 |
  >     grep '^\$\|^Value\|^Breakpoint [0-9],'
  > }
  $ build "-O0 -mabi=n32 -EB"
  $ session | tee n32.txt
  Breakpoint 1, ldret (x=2.5) at ld.c:3
  Value returned is $1 = 5
  Breakpoint 2, ld2 (i=1, x=0.1, y=3) at ld.c:4
  Value returned is $2 = 1.0333333333333333333333333333333334
  $3 = 5
  $4 = 2.0333333333333333333333333333333332
  $5 = 0.1
  $6 = 0.30000000000000000000000000000000004
  $7 = -0.033333333333333333333333333333333333
  $8 = 0.33333333333333333333333333333333332
  $9 = 0.10000000000000001
  $10 = 0.100000001
  $11 = 0x2
  $12 = 1
  $13 = 16
  $14 = 0
  $15 = 1
  $ zox -nx -batch ld -ex 'print/x *(unsigned char (*)[16]) &two5' 2>&1
  $1 = {0x40, 0x0, 0x40, 0x0 <repeats 13 times>}

Every other ABI, byte order, floating-point variant and optimisation gives the same.

  $ for variant in "-O0 -mabi=n32 -EL" "-O0 -mabi=64 -EB" "-O0 -mabi=64 -EL" \
  >     "-O0 -mabi=n32 -EB -msoft-float" "-O0 -mabi=n32 -EL -msoft-float" \
  >     "-O0 -mabi=64 -EB -msoft-float" "-O0 -mabi=64 -EL -msoft-float" "-O1 -mabi=64 -EB" \
  >     "-O2 -mabi=n32 -EL -msoft-float" "-O2 -mabi=64 -EB" "-Os -mabi=64 -EL -msoft-float"; do
  >   build "$variant" && session | cmp -s - n32.txt || echo "$variant differs"
  > done
  $ zox -nx -batch ld -ex 'print/x *(unsigned char (*)[16]) &two5' 2>&1
  $1 = {0x0 <repeats 13 times>, 0x40, 0x0, 0x40}

printf converts a binary128 number from all of its digits.

  $ zox -nx -batch ld -ex 'printf "%.40Le|%-+9.3Lf|%LG\n", tenth, two5, -tenth' 2>&1
  1.0000000000000000000000000000000000481482e-01|+2.500   |-0.1

A long double literal is the binary128 number nearest to it, as the compiler makes it.

  $ zox -nx -batch ld -ex 'print 0.1L == tenth' -ex 'print 0.1L' -ex 'print 6.5e-4966L' \
  >   -ex 'print -1e5000L' -ex 'print 1.5e3l' -ex 'print 1.5e3q' 2>&1
  $1 = 1
  $2 = 0.1
  $3 = 6.4751751194380251109244389582276466e-4966
  $4 = -inf
  $5 = 1500
  Invalid number "1.5e3q".

A conversion to an integer truncates the binary128 number itself, which is not the long double of
the host rounded.

  $ zox -nx -batch ld -ex 'print (int)(3 - 1e-30L)' -ex 'print (long long)(1e-30L - 3)' \
  >   -ex 'print (char)(tenth * 30 - 1e-33L)' 2>&1
  $1 = 2
  $2 = -2
  $3 = 2 '\002'

Under o32 a `long double` is a double.

  $ build "-O0 -mabi=32 -EB"
  $ session | tail -11
  $5 = 0.10000000000000001
  $6 = 0.30000000000000004
  $7 = -0.033333333333333333
  $8 = 0.33333333333333331
  $9 = 0.10000000000000001
  $10 = 0.100000001
  $11 = 0x2
  $12 = 1
  $13 = 8
  $14 = 0
  $15 = 1

What holds a binary128 number starts in an even argument register, so a structure of one that
follows an int skips a register, with a unit and without.

  $ cat > ag.c <<'END'
  > struct sl { long double a; };
  > struct il { int i; long double a; };
  > __attribute__((noinline)) long double f(int i, struct sl s) { return s.a + i; }
  > __attribute__((noinline)) long double g(int i, struct il s) { return s.a + s.i + i; }
  > struct sl gs = {1.5L};
  > struct il gi = {7, 2.25L};
  > int main(void) { return (int)(f(1, gs) + g(2, gi)); }
  > END
  $ for variant in "-mabi=64 -EB" "-mabi=n32 -EL -msoft-float"; do
  >   cp ag.c ld.c && build "-O0 $variant"
  >   zox -nx -batch ld -ex 'target sim' -ex load -ex 'break main' -ex run \
  >     -ex 'print f(3, gs)' -ex 'print g(4, gi)' 2>&1 | grep '^\$'
  > done
  $1 = 4.5
  $2 = 13.25
  $1 = 4.5
  $2 = 13.25
