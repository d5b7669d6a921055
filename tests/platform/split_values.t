A value that the compiler keeps in two registers is read in the order of its bytes, whether it
stays in the argument registers, is copied from them at the entry, or is computed there: a
long long or a soft-float double over two 32-bit registers, a long double over two 64-bit ones.

  $ cat > pair.c <<'SRC'
  > int putchar(int);
  > volatile long long sink; volatile double dsink; volatile long double lsink;
  > __attribute__((noinline)) long long lmul(long long x, int n) { long long r = 1; for (int i = 0; i < n; i++) r = r * x; return r; }
  > __attribute__((noinline)) long long lkeep(long long x) { putchar(1); sink = x; putchar(2); return x; }
  > __attribute__((noinline)) double dmul(double x, int n) { double r = 1; for (int i = 0; i < n; i++) r = r * x; return r; }
  > __attribute__((noinline)) double dkeep(double x) { putchar(1); dsink = x; putchar(2); return x; }
  > __attribute__((noinline)) long double poly(long double x, int n, long double a) { long double r = a; for (int i = 0; i < n; i++) r = r * x + a; return r; }
  > __attribute__((noinline)) long double lkeep2(long double x) { putchar(1); lsink = x; putchar(2); return x; }
  > int main(void) {
  >   sink = lmul(0x100000002LL, 2) + lkeep(0x1122334455667788LL);
  >   dsink = dmul(1.5, 3) + dkeep(2.75);
  >   lsink = poly(1.0L / 7, 5, 2.0L / 3) + lkeep2(-1.0L / 3);
  >   return 0;
  > }
  > SRC
  $ show() {
  >   yrc -g "$@" -T sim.lds pair.c -o pair || return
  >   zox -nx -batch pair -ex 'target sim' -ex load -ex 'break lmul' -ex 'break lkeep' \
  >     -ex 'break dmul' -ex 'break dkeep' -ex 'break poly' -ex 'break lkeep2' -ex run \
  >     -ex 'print/x x' -ex continue -ex 'print/x x' -ex continue -ex 'print x' -ex continue \
  >     -ex 'print x' -ex continue -ex 'print x' -ex 'print a' -ex continue -ex 'print x' \
  >     2>&1 | grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >   echo
  > }
  $ . $SUPPORT/variants.sh
  $ every_variant show | sort | uniq -c | sed 's/^ *//'
  16 $1 = 0x100000002 $2 = 0x1122334455667788 $3 = 1.5 $4 = 2.75 $5 = 0.14285714285714285 $6 = 0.66666666666666663 $7 = -0.33333333333333331
  20 $1 = 0x100000002 $2 = 0x1122334455667788 $3 = 1.5 $4 = 2.75 $5 = 0.14285714285714285714285714285714285 $6 = 0.66666666666666666666666666666666663 $7 = -0.33333333333333333333333333333333332
  12 $1 = 0x100000002 $2 = 0x1122334455667788 $3 = 1.5 $4 = 2.75 $5 = 0.14285714285714285714285714285714285 $6 = <value optimized out> $7 = -0.33333333333333333333333333333333332

A 4-byte value that the code keeps in an 8-byte stack word lies in the word's second half on a
big-endian target: a pointer under n32, spilled with `sd` and reloaded with `ld`.

  $ cat > spill.c <<'SRC'
  > int gi[16];
  > volatile unsigned long long h;
  > __attribute__((noinline)) int f(int *p, long long a, long long b, long long c, long long d,
  >                                 long long e, long long g, long long k) {
  >   for (int i = 0; i < 4; i++) h = (h ^ a ^ b ^ c ^ d ^ e ^ g ^ k ^ i) * 0x9E3779B97F4A7C15ULL;
  >   h ^= (unsigned long long)(p - gi);
  >   return *p + (int)h;
  > }
  > int main(void) { return f(&gi[6], 1, 2, 3, 4, 5, 6, 7) & 1; }
  > SRC
  $ for order in -EB -EL; do
  >   for level in -O1 -O2 -Os; do
  >     for float in "" -msoft-float; do
  >       yrc -g -mabi=n32 $order $level $float -T sim.lds spill.c -o spill
  >       zox -nx -batch spill -ex 'target sim' -ex load -ex 'break f' -ex run \
  >         -ex 'print p' -ex 'print &gi[6]' 2>&1 | grep '^\$' | tr '\n' ' ' |
  >         awk '$5 == $10 { print "p is &gi[6]"; next } { print $1, $2, $3, $4, $5 }'
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  8 $1 = <value optimized out>
  4 p is &gi[6]

A long double that the code copies at the entry, to other registers or to the stack, because it
is needed after a call, is read in the order of its bytes too.

  $ cat > copied.c <<'SRC'
  > int putchar(int);
  > volatile double sink;
  > __attribute__((noinline)) double keep(unsigned long long a, float c, long double x) {
  >   double r = 0;
  >   for (int i = 0; i < (int)a; i++) { r = r * 0.5 + (double)(x * i); putchar(i); r += c; }
  >   sink = r;
  >   return r;
  > }
  > int main(void) { return (int)keep(3, 3.5f, 5.5L); }
  > SRC
  $ for abi in n32 64; do
  >   for level in -O1 -O2 -Os; do
  >     for float in "" -msoft-float; do
  >       yrc -g -mabi=$abi $level $float -T sim.lds copied.c -o copied
  >       zox -nx -batch copied -ex 'target sim' -ex load -ex 'break keep' -ex run -ex 'print x' \
  >         2>&1 | grep '^\$1'
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  12 $1 = 5.5

A local made of argument registers in another order than the calling convention's, two int
parameters joined into a long long or the halves of one swapped, is described as a copy of them
would be: on a big-endian target the two cannot be told apart by the code, and such a local has
no location, while the parameter it is made of is read rightly.  A local copy of a parameter, in
a function that makes no local of its arguments' bits, is read rightly.  On a little-endian
target the compiler's order of the pieces stands, and each is read as it lies.

  $ cat > joined.c <<'SRC'
  > int putchar(int);
  > volatile long long sink;
  > volatile int step;
  > __attribute__((noinline)) long long join(int a, int b) {
  >   long long y = ((long long)b << 32) | (unsigned)a;
  >   step = 1;
  >   sink = y;
  >   return y;
  > }
  > __attribute__((noinline)) long long swap(long long x) {
  >   long long y = (long long)(((unsigned long long)x << 32) | ((unsigned long long)x >> 32));
  >   step = 1;
  >   sink = y;
  >   return y;
  > }
  > __attribute__((noinline)) long long copy(long long x) {
  >   long long y = x;
  >   putchar(1);
  >   sink = y;
  >   putchar(2);
  >   return y;
  > }
  > int main(void) {
  >   sink = join(0x11111111, 0x22222222) + swap(0x3333333344444444LL) + copy(0x5555555566666666LL);
  >   return 0;
  > }
  > SRC
  $ show() {
  >   line=$1
  >   shift
  >   yrc -g -mabi=32 "$@" -T sim.lds joined.c -o joined
  >   zox -nx -batch joined -ex 'target sim' -ex load -ex "break $line" -ex run -ex 'print/x y' \
  >     2>&1 | grep -a '^\$' | tr '\n' ' ' | sed 's/ $//'
  >   echo
  > }
  $ for level in -O1 -O2 -Os; do
  >   for float in "" -msoft-float; do
  >     for order in -EB -EL; do
  >       for line in 6 12 19; do echo "$order $(show $line $order $level $float)"; done
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 -EB $1 = 0x5555555566666666
  12 -EB $1 = <value optimized out>
  6 -EL $1 = 0x2222222211111111
  6 -EL $1 = 0x4444444433333333
  6 -EL $1 = 0x5555555566666666
  $ yrc -g -mabi=32 -EB -O2 -T sim.lds joined.c -o joined
  $ zox -nx -batch joined -ex 'target sim' -ex load -ex 'break 12' -ex run -ex 'print/x x' 2>&1 |
  >   grep -a '^\$'
  $1 = 0x3333333344444444

A structure passed in two argument registers is given each part of its own at the entry, and
keeps its location.

  $ cat > parts.c <<'SRC'
  > struct two { int a, b; };
  > volatile int rounds = 2;
  > volatile long long sink;
  > __attribute__((noinline)) long long keep(struct two p) {
  >   long long h = 0;
  >   for (int i = 0; i < rounds; i++) h = h * 3 + p.a + p.b;
  >   sink = h;
  >   return h;
  > }
  > int main(void) { struct two p = {3, -4}; return (int)keep(p); }
  > SRC
  $ for order in -EB -EL; do
  >   for level in -O1 -O2 -Os; do
  >     for float in "" -msoft-float; do
  >       yrc -g -mabi=32 $order $level $float -T sim.lds parts.c -o parts
  >       zox -nx -batch parts -ex 'target sim' -ex load -ex 'break 6' -ex run -ex 'info args' \
  >         2>&1 | grep -a '^p ='
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  12 p = {a = 3, b = -4}

A parameter that the function gives another value made of its own registers, its halves swapped,
is described as the parameter at the entry is: on a big-endian target it has no location there.
Two parameters swapped before the first instruction are both still described by their own
registers, in either byte order and at any width: neither has a location.

  $ cat > given.c <<'SRC'
  > volatile long long sink;
  > volatile int step;
  > __attribute__((noinline)) long long turn(long long x) {
  >   step = 1;
  >   x = (long long)(((unsigned long long)x << 32) | ((unsigned long long)x >> 32));
  >   step = 2;
  >   sink = x;
  >   return x;
  > }
  > __attribute__((noinline)) long long trade(long long x, long long z) {
  >   long long t = x;
  >   x = z;
  >   z = t;
  >   step = 2;
  >   sink = x + z;
  >   return x;
  > }
  > __attribute__((noinline)) int pick(int a, int b) {
  >   int t = a;
  >   a = b;
  >   b = t;
  >   step = a + b;
  >   return a;
  > }
  > int main(void) {
  >   sink = turn(0x3333333344444444LL) + trade(0x1111111122222222LL, 0x5555555566666666LL);
  >   return pick(1, 2);
  > }
  > SRC
  $ for order in -EB -EL; do
  >   for level in -O1 -O2 -Os; do
  >     for float in "" -msoft-float; do
  >       yrc -g -mabi=32 $order $level $float -T sim.lds given.c -o given
  >       echo "$order $(zox -nx -batch given -ex 'target sim' -ex load -ex 'break 7' -ex 'break 15' \
  >         -ex run -ex 'print/x x' -ex continue -ex 'print/x x' -ex 'print/x z' 2>&1 |
  >         grep -a '^\$' | tr '\n' ' ' | sed 's/ $//')"
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 -EB $1 = <value optimized out> $2 = <value optimized out> $3 = <value optimized out>
  6 -EL $1 = 0x4444444433333333 $2 = <value optimized out> $3 = <value optimized out>
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     yrc -g -mabi=$abi $order -O2 -T sim.lds given.c -o given
  >     zox -nx -batch given -ex 'target sim' -ex load -ex 'break pick' -ex run -ex 'print a' \
  >       -ex 'print b' 2>&1 | grep -a '^\$' | tr '\n' ' ' | sed 's/ $//'
  >     echo
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 $1 = <value optimized out> $2 = <value optimized out>

A parameter that the function gives another value after a call is not described by its old
register past that call: the compiler may go on naming the old register up to a later
instruction than the one that gives the new value.  It is read rightly before the call, and
after the assignment it holds the new value or has no location.

  $ cat > pick.c <<'SRC'
  > volatile int step;
  > __attribute__((noinline)) void use(int *p) { p[0] = 3; }
  > __attribute__((noinline)) int pick(int a, int b) {
  >   int buf[4];
  >   use(buf);
  >   int t = a;
  >   a = b;
  >   b = t;
  >   step = a + b * 7 + buf[0];
  >   return a;
  > }
  > int main(void) { return pick(1, 2); }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g -mabi=$abi $order $level -T sim.lds pick.c -o pick
  >       zox -nx -batch pick -ex 'target sim' -ex load -ex 'break 5' -ex 'break 9' -ex run \
  >         -ex 'print a' -ex continue -ex 'print a' -ex 'print b' 2>&1 | grep '^\$' |
  >         tr '\n' ' ' | sed 's/ $//'
  >       echo
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 $1 = 1 $2 = 2 $3 = 1
  12 $1 = 1 $2 = <value optimized out> $3 = 1

Where the code gives back a saved register after a call, the compiler describes what is left
of a big-endian copy of a long long in the other one alone; whether that is the high half or the
low one is not known past the call, and no entry says it is either.

  $ for level in -O1 -O2 -Os; do
  >   yrc -g -mabi=32 -EB $level -T sim.lds joined.c -o joined
  >   echo "$level $(kodrim --dwarf=loc joined 2>/dev/null |
  >     grep -c '(DW_OP_piece: 4; DW_OP_reg[0-9]*; DW_OP_piece: 4)\|(DW_OP_reg[0-9]*; DW_OP_piece: 4; DW_OP_piece: 4)')"
  > done
  -O1 0
  -O2 0
  -Os 0

Two parameters traded after a call: the compiler names, past the call, the saved register that
holds each one's old value.  Such an entry says the parameter still has the value it had before
the call, and is dropped; at the call itself both are read rightly.

  $ cat > traded.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) int f(short p1, short p2) {
  >   unsigned long long sum = 0;
  >   nudge(); { short t = p1; p1 = p2; p2 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     sum = sum * 5u + (unsigned long long)p1; sum = sum * 7u + (unsigned long long)p2;
  >   }
  >   kept = sum;
  >   return (int)sum;
  > }
  > int main(void) { return f(-5765, -13438) & 1; }
  > SRC
  $ traded_values() {
  >   zox -nx -batch $1 -ex 'target sim' -ex load -ex 'break 6' -ex 'break 8' -ex run \
  >     -ex 'print p1' -ex 'print p2' -ex continue -ex 'print p1' -ex 'print p2' 2>&1 |
  >     grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >   echo
  > }
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O0 -O1 -O2 -Os; do
  >       yrc -g -mabi=$abi $order $level -T sim.lds traded.c -o traded
  >       traded_values traded
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 $1 = -5765 $2 = -13438 $3 = -13438 $4 = -5765
  18 $1 = -5765 $2 = -13438 $3 = <value optimized out> $4 = <value optimized out>

The same with the old values kept in stack words that nothing else stores to (under o32 with
soft float they are spilled there): an entry past the call that names a parameter's own word is
dropped.

  $ cat > spilled.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) int f(double p0, char p1, char p2) {
  >   unsigned long long sum = 0; double real = 0;
  >   nudge(); { char t = p1; p1 = p2; p2 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     real = real * 0.5 + p0; sum = sum * 5u + (unsigned long long)p1; sum = sum * 7u + (unsigned long long)p2;
  >   }
  >   kept = sum;
  >   return (int)(sum + (unsigned long long)real);
  > }
  > int main(void) { return f(1.5, 48, 64) & 1; }
  > SRC
  $ for float in -mhard-float -msoft-float; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g -mabi=32 $order $level $float -T sim.lds spilled.c -o spilled
  >       traded_values spilled
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  12 $1 = 48 '0' $2 = 64 '@' $3 = <value optimized out> $4 = <value optimized out>

Two long long parameters traded after a call, each in a pair of registers under o32: no entry
before the call names them, and the compiler names, past the call, the saved registers that hold
each one's old value.  Where a parameter arrives says what its old value is.

  $ sed -e 's/short/long long/g' -e 's/f(-5765, -13438)/f(0x1111111122222222LL, 0x3333333344444444LL)/' \
  >   traded.c > pairs.c
  $ traded_pairs() {
  >   for float in -mhard-float -msoft-float; do
  >     for order in -EB -EL; do
  >       for level in -O0 -O1 -O2 -Os; do
  >         yrc -g -mabi=32 $order $level $float -T sim.lds $1.c -o $1
  >         zox -nx -batch $1 -ex 'target sim' -ex load -ex "break $2" -ex run \
  >           -ex "print/x $3" -ex "print/x $4" 2>&1 | grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >         echo
  >       done
  >     done
  >   done | sort | uniq -c | sed 's/^ *//'
  > }
  $ traded_pairs pairs 8 p1 p2
  4 $1 = 0x3333333344444444 $2 = 0x1111111122222222
  12 $1 = <value optimized out> $2 = <value optimized out>

The same where the saved registers that hold the old values are spilled to stack words past the
call (the loop calls the soft floating-point routines): a word that a store past the call gives a
register holding the old value holds it too, and an entry in such words is dropped.

  $ cat > respilled.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) unsigned long long f(short p0, float p1, unsigned long long p2,
  >                                                unsigned long long p3, long p4, long long p5) {
  >   unsigned long long sum = 0; double real = 0;
  >   unsigned long long joined = ((unsigned long long)p5 << 32) | ((unsigned long long)p5 >> 32);
  >   nudge(); { unsigned long long t = p2; p2 = p3; p3 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     sum = sum * 3u + (unsigned long long)p0; real = real * 0.5 + p1 * 2; sum = sum * 7u + p2; sum = sum * 9u + p3; sum = sum * 11u + (unsigned long long)p4; sum = sum * 13u + (unsigned long long)p5; sum = sum * 7u + joined;
  >   }
  >   kept = 0;
  >   return (unsigned long long)((short)(sum + (unsigned long long)(long long)real));
  > }
  > int main(void) { return f(-11016, -140.25f, 0x1111111122222222ULL, 0x3333333344444444ULL, 253192932L, 1746318042286098733LL) & 1; }
  > SRC
  $ traded_pairs respilled 10 p2 p3
  4 $1 = 0x3333333344444444 $2 = 0x1111111122222222
  12 $1 = <value optimized out> $2 = <value optimized out>

Without a floating-point unit two doubles arrive in pairs of general registers, as long longs do,
and traded after a call are judged the same way.

  $ cat > doubles.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) int f(double p1, double p2) {
  >   double sum = 0;
  >   nudge(); { double t = p1; p1 = p2; p2 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     sum = sum * 5 + p1; sum = sum * 7 + p2;
  >   }
  >   kept = (unsigned long long)sum;
  >   return (int)sum;
  > }
  > int main(void) { return f(1.5, 2.75) & 1; }
  > SRC
  $ traded_pairs doubles 8 p1 p2
  4 $1 = 0x2 $2 = 0x1
  12 $1 = <value optimized out> $2 = <value optimized out>

Under n32 and n64 a long double takes two argument slots, the first of them even, and without a
floating-point unit arrives in a pair of general registers: the parameters after it are found, and
two long doubles traded after a call, whose entries all begin past it, are judged as above.

  $ cat > wide.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) long double f(long double p0, int p1, long double p2, int p3, short p4) {
  >   unsigned long long sum = 0; double real = 0;
  >   nudge(); { long double t = p0; p0 = p2; p2 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     real = real * 0.5 + p0 * 1; sum = sum * 5u + (unsigned long long)p1; real = real * 0.5 + p2 * 3; sum = sum * 9u + (unsigned long long)p3; sum = sum * 11u + (unsigned long long)p4;
  >   }
  >   kept = sum;
  >   return (long double)((double)(long long)(sum % 100003) / 8 + real);
  > }
  > int main(void) { return (int)f(872.0L, 5, 315.75L, 7, 9) & 1; }
  > SRC
  $ traded_wide() {
  >   for abi in n32 64; do
  >     for float in -mhard-float -msoft-float; do
  >       for order in -EB -EL; do
  >         for level in -O0 -O1 -O2 -Os; do
  >           yrc -g -mabi=$abi $order $level $float -T sim.lds $1.c -o $1
  >           zox -nx -batch $1 -ex 'target sim' -ex load -ex 'break 8' -ex run -ex 'print p0' \
  >             -ex 'print p2' 2>&1 | grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >           echo
  >         done
  >       done
  >     done
  >   done | sort | uniq -c | sed 's/^ *//'
  > }
  $ traded_wide wide
  8 $1 = 315.75 $2 = 872
  24 $1 = <value optimized out> $2 = <value optimized out>

A parameter that arrives on the stack, past the argument registers, is given its old value
again past the call by the registers that the code loads its argument words into: the compiler
names those for it, and such an entry is dropped too.

  $ cat > stacked.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) long double f(int a, int b, int c, long double p0, int p1, long double p2) {
  >   double real = 0;
  >   nudge(); { long double t = p0; p0 = p2; p2 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     real = real * 0.5 + p0 * 1; real = real * 0.5 + p2 * 3 + a + b + c + p1;
  >   }
  >   kept = (unsigned long long)real;
  >   return real;
  > }
  > int main(void) { return (int)f(1, 2, 3, 872.0L, 5, 315.75L) & 1; }
  > SRC
  $ traded_wide stacked
  8 $1 = 315.75 $2 = 872
  24 $1 = <value optimized out> $2 = <value optimized out>

So it is where the code copies such a parameter's argument words to words of its own frame
and loads them back past other calls (the long double arithmetic is calls, here): the words
hold the argument, and so do the registers loaded from them.

  $ cat > respilled.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) long double f(long long a, long long b, long long c, long long d, long long e, long long g, long long h, long long k, long double p0, int p1, long double p2) {
  >   double real = 0;
  >   nudge(); { long double t = p0; p0 = p2; p2 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     real = real * 0.5 + p0 * 1 + a + b + c + d; real = real * 0.5 + p2 * 3 + e + g + h + k + p1;
  >   }
  >   kept = (unsigned long long)real;
  >   return real;
  > }
  > int main(void) { return (int)f(1, 2, 3, 4, 5, 6, 7, 8, 872.0L, 5, 315.75L) & 1; }
  > SRC
  $ traded_wide respilled
  8 $1 = 315.75 $2 = 872
  24 $1 = <value optimized out> $2 = <value optimized out>

A stack word that the compiler gives a parameter's spill and then, inside the range where it
still describes the parameter by that word, another value (here the product that the loop
reuses) holds the parameter no longer: such an entry is dropped.

  $ cat > reused.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > int g = 4;
  > __attribute__((noinline)) unsigned long f(int q0, int q1, int q2, double q3, int q4, int q5, double q6, long double p0, char p1, int *p2, long double p3, double p4, unsigned long long p5) {
  >   unsigned long long sum = 0; double real = 0;
  >   nudge(); { long double t = p0; p0 = p3; p3 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     sum = sum * 3u + (unsigned long long)q0; sum = sum * 5u + (unsigned long long)q1; sum = sum * 7u + (unsigned long long)q2; real = real * 0.5 + q3 * 4; sum = sum * 11u + (unsigned long long)q4; sum = sum * 13u + (unsigned long long)q5; real = real * 0.5 + q6 * 7; real = real * 0.5 + p0 * 8; sum = sum * 19u + (unsigned long long)p1; sum += (unsigned long long)(*p2 + i) * 21u; real = real * 0.5 + p3 * 11; real = real * 0.5 + p4 * 12; sum = sum * 27u + (unsigned long long)p5;
  >   }
  >   kept = sum;
  >   return (unsigned long)(sum + (unsigned long long)(long long)real);
  > }
  > int main(void) { return (int)f(1, 2, 3, -673.5, 5, 6, 7.25, 8.5L, 9, &g, 10.5L, 11.25, 12) & 1; }
  > SRC
  $ for order in -EB -EL; do
  >   for level in -O0 -O1 -O2 -Os; do
  >     yrc -g -mabi=n32 $order $level -msoft-float -T sim.lds reused.c -o reused
  >     zox -nx -batch reused -ex 'target sim' -ex load -ex 'break 9' -ex run -ex 'print q3' \
  >       -ex 'print q6' 2>&1 | grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >     echo
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  2 $1 = -673.5 $2 = 7.25
  6 $1 = <value optimized out> $2 = 7.25

So does a number in two stack words, where the code reloads it and stores another value
(here the double that it converts it to) over either word: under o32, `a` lies in two spill
words after the call, and the second takes the converted double before the loop.

  $ cat > overwritten.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > struct pt { int x; short y; };
  > int g = 4;
  > __attribute__((noinline)) double f(long long a, long long b, long long c, long long d, long long e, long long h, long long k, long long m, long double p0, double p1, long long p2, int p3, float p4, int *p5, struct pt p6, long double p7, double p8, long long p9, int pa, float pb) {
  >   double real = 0;
  >   nudge(); { long double t = p0; p0 = p7; p7 = t; } { double t = p1; p1 = p8; p8 = t; } { long long t = p2; p2 = p9; p9 = t; } { int t = p3; p3 = pa; pa = t; } { float t = p4; p4 = pb; pb = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     real = real * 0.5 + p0 + p1 * 2 + p2 * 3 + p3 * 5 + p4 * 7 + *p5 + p6.x + p6.y + p7 * 11 + p8 * 13 + p9 * 17 + pa * 19 + pb * 23 + a + b + c + d + e + h + k + m;
  >   }
  >   kept = (unsigned long long)real;
  >   return real;
  > }
  > int main(void) { struct pt s = {41, -7}; return (int)f(1, 2, 3, 4, 5, 6, 7, 8, 872.0L, 1.25, -0x123456789LL, -31, 2.5f, &g, s, 315.75L, -6.75, 0x7000000011LL, 77, -0.125f) & 1; }
  > SRC
  $ for order in -EB -EL; do
  >   for level in -O1 -O2 -Os; do
  >     for float in -mhard-float -msoft-float; do
  >       yrc -g -mabi=32 $order $level $float -T sim.lds overwritten.c -o overwritten
  >       zox -nx -batch overwritten -ex 'target sim' -ex load -ex 'break 10' -ex run -ex 'print a' \
  >         2>&1 | grep '^\$'
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  12 $1 = <value optimized out>

A number split over two registers whose halves the code computes apart (the low half of a sum,
then its carry into the high one) is half old and half new between the two: there it has no
location, and where both are computed it has one again.  So where the low half moves to another
register and the high one is still to be computed in its own.

  $ cat > halves.c <<'SRC'
  > volatile unsigned sink;
  > volatile unsigned long long wide;
  > volatile int rounds = 3;
  > __attribute__((noinline)) long long mixed(long long x, long long y, int n) {
  >   long long acc = 0;
  >   for (int i = 0; i < n; i++) {
  >     acc += x ^ (y + i);
  >     sink = (unsigned)acc;
  >   }
  >   return acc;
  > }
  > __attribute__((noinline)) unsigned long long added(unsigned long long x) {
  >   unsigned long long acc = 0;
  >   for (int i = 0; i < rounds; i++) {
  >     acc += x;
  >     wide = acc;
  >   }
  >   return acc;
  > }
  > int main(void) { return mixed(0x1111222233334444LL, 0x0000000500000006LL, rounds) != added(0xfffffffffffffbcbULL); }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O0 -O1 -O2 -Os; do
  >       for float in -mhard-float -msoft-float; do
  >         yrc -g -mabi=$abi $order $level $float -T sim.lds halves.c -o halves
  >         zox -nx -batch halves -ex 'target sim' -ex load -ex 'break 8' -ex 'break 10' \
  >           -ex 'break 16' -ex run -ex 'print/x acc' -ex continue -ex 'print/x acc' -ex continue \
  >           -ex 'print/x acc' -ex continue -ex 'print/x acc' -ex continue -ex 'print/x acc' \
  >           2>&1 | grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >         echo
  >       done
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  36 $1 = 0x1111222733334442 $2 = 0x2222444e66668885 $3 = 0x333366759999ccd1 $4 = 0x333366759999ccd1 $5 = 0xfffffffffffffbcb
  12 $1 = <value optimized out> $2 = <value optimized out> $3 = <value optimized out> $4 = 0x333366759999ccd1 $5 = <value optimized out>

So too for a 128-bit integer over two 64-bit registers under n32 and n64.

  $ cat > wide_sum.c <<'SRC'
  > volatile unsigned long long sink;
  > __attribute__((noinline)) __int128 mixed(__int128 x, __int128 y, int n) {
  >   __int128 acc = 0;
  >   for (int i = 0; i < n; i++) {
  >     acc += x ^ (y + i);
  >     sink = (unsigned long long)acc;
  >   }
  >   return acc;
  > }
  > volatile int rounds = 3;
  > int main(void) {
  >   __int128 x = ((__int128)0x1111222233334444LL << 64) | 0x5555666677778888ULL;
  >   return mixed(x, ((__int128)5 << 64) | 0xfffffffffffffff0ULL, rounds) != 0;
  > }
  > SRC
  $ for abi in n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g -mabi=$abi $order $level -T sim.lds wide_sum.c -o wide_sum
  >       zox -nx -batch wide_sum -ex 'target sim' -ex load -ex 'break 5' -ex 'break 6' -ex run \
  >         -ex 'print/x acc' -ex continue -ex 'print/x acc' -ex continue -ex 'print/x acc' \
  >         -ex continue -ex 'print/x acc' 2>&1 | grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >       echo
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  12 $1 = 0x00000000000000000000000000000000 $2 = <value optimized out> $3 = 0x1111222233334441aaaa999988887778 $4 = <value optimized out>

Two doubles traded after a call under o32 with hard float, behind an int, so that the first
arrives in a pair of general registers and the second on the stack.  The first is stored and
loaded back whole into a saved pair of floating-point registers; the compiler names that pair,
past the call, for both.  The pair holds the first one's old value, which is now the second's:
the first's entry is dropped, the second's stands.

  $ cat > behind.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) double f(int p0, double p1, double p2, int p3) {
  >   unsigned long long sum = 0; double real = 0;
  >   nudge(); { double t = p1; p1 = p2; p2 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     sum = sum * 3u + (unsigned long long)p0; real = real * 0.5 + p1 * 2; real = real * 0.5 + p2 * 3; sum = sum * 9u + (unsigned long long)p3;
  >   }
  >   kept = sum;
  >   return real;
  > }
  > int main(void) { return (int)f(7, -549.875, -746.25, 9) & 1; }
  > SRC
  $ traded_hard() {
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g -mabi=32 $order $level -mhard-float -T sim.lds $1.c -o $1
  >       traded_values $1
  >     done
  >   done | sort | uniq -c | sed 's/^ *//'
  > }
  $ traded_hard behind
  6 $1 = <value optimized out> $2 = -746.25 $3 = <value optimized out> $4 = -549.875

So too where both doubles arrive in general registers because the function takes further
arguments, and before the call, where the compiler already names for the first the register that
the code has fetched the second into.

  $ sed -e 's/double f(int p0, double p1, double p2, int p3)/double f(double p1, double p2, int p0, ...)/' \
  >   -e 's/ sum = sum \* 9u + (unsigned long long)p3;//' -e 's/-746.25, 9)/-746.25, 7, 9)/' \
  >   -e 's/f(7, -549.875/f(-549.875/' behind.c > further.c
  $ grep -c '\.\.\.) {' further.c
  1
  $ traded_hard further
  6 $1 = <value optimized out> $2 = -746.25 $3 = <value optimized out> $4 = -549.875

Two floats traded after a call under n64 without a floating-point unit, the second arriving on
the stack: past the call the code spills the first one's register, which still holds its old
value, into a word of the float's own size, and the compiler names that word for the first.

  $ cat > floats.c <<'SRC'
  > volatile int rounds = 2;
  > volatile unsigned long long kept;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) double f(long long q0, double q1, double q2, long long q3, float p0, int *p1, long long p2, float p3, int p4, float p5) {
  >   unsigned long long sum = 0; double real = 0;
  >   unsigned long long joined = (((unsigned long long)(p2) << 32) | ((unsigned long long)(p2) >> 32));
  >   p2 = (((unsigned long long)(p2) << 32) | ((unsigned long long)(p2) >> 32));
  >   nudge(); { float t = p0; p0 = p5; p5 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     sum = sum * 3u + (unsigned long long)q0; real = real * 0.5 + q1 * 2; real = real * 0.5 + q2 * 3; sum = sum * 9u + (unsigned long long)q3; real = real * 0.5 + p0 * 5; sum += (unsigned long long)(*p1 + i) * 13u; sum = sum * 15u + (unsigned long long)p2; real = real * 0.5 + p3 * 8; sum = sum * 19u + (unsigned long long)p4; real = real * 0.5 + p5 * 10; sum = sum * 7u + joined;
  >   }
  >   kept = 0;
  >   return (double)((double)(short)sum / 8 + real);
  > }
  > int five = 5;
  > int main(void) { return f(4514836606153259776LL, 35.25, -423.25, 4453432851282405307LL, -84.25f, &five, -1505000973863944464LL, 425.125f, 529165615, -297.375f) > 0; }
  > SRC
  $ for order in -EB -EL; do
  >   for level in -O1 -O2 -Os; do
  >     yrc -g -mabi=64 $order $level -msoft-float -T sim.lds floats.c -o floats
  >     zox -nx -batch floats -ex 'target sim' -ex load -ex 'break 8' -ex 'break 10' -ex run \
  >       -ex 'print p0' -ex 'print p5' -ex continue -ex 'print p0' -ex 'print p5' 2>&1 |
  >       grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >     echo
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 $1 = -84.25 $2 = -297.375 $3 = <value optimized out> $4 = <value optimized out>
