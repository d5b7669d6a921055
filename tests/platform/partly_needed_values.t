A variable that the optimised code describes by a value whose unneeded bits the optimizer
computed otherwise than the source (the halves of a number traded with the high half never read,
a signed extension whose sign bits nothing reads, a merge whose high part was taken away) has no
location there;
values that the program needs whole, or that were computed without such a rewrite, keep theirs.

  $ cat > fam.c <<'SRC'
  > volatile int rounds = 2;
  > __attribute__((noinline)) short wide(long long p) {
  >   unsigned long long sum = 0;
  >   long long j = (p << 32) | ((unsigned long long)p >> 32);
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + j;
  >   return (short)sum;
  > }
  > __attribute__((noinline)) char halves(unsigned x) {
  >   unsigned sum = 0;
  >   unsigned r = (x << 16) | (x >> 16);
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + r;
  >   return (char)sum;
  > }
  > __attribute__((noinline)) short widened(int x) {
  >   unsigned long long sum = 0;
  >   long long e = x;
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + e;
  >   return (short)sum;
  > }
  > __attribute__((noinline)) char masked(unsigned x) {
  >   unsigned sum = 0;
  >   unsigned m = x & 0xffff0fffu;
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + m;
  >   return (char)sum;
  > }
  > __attribute__((noinline)) short plain(int a, int b) {
  >   int s = a + b;
  >   for (int i = 0; i < rounds; i++)
  >     a = a * 3 + s;
  >   return (short)a;
  > }
  > __attribute__((noinline)) char merged(unsigned x, unsigned y) {
  >   unsigned sum = 0;
  >   unsigned r = x | (y << 16);
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + r;
  >   return (char)sum;
  > }
  > int main(void) {
  >   return (wide(0x1111111122222222LL) + halves(0x12345678u) + widened(-5) +
  >           masked(0xabcdef12u) + plain(100000, 200000) + merged(0x1234, 0x5678)) & 1;
  > }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O0 -O1 -O2 -Os; do
  >       float=-mhard-float; [ $level = -O2 ] && float=-msoft-float
  >       yrc -g -mabi=$abi $order $level $float -T sim.lds fam.c -o fam
  >       zox -nx -batch fam -ex 'target sim' -ex load -ex 'tbreak 6' -ex 'tbreak 13' \
  >         -ex 'tbreak 20' -ex 'tbreak 27' -ex 'tbreak 33' -ex 'tbreak 40' -ex run \
  >         -ex 'print/x j' -ex continue -ex 'print/x r' -ex continue -ex 'print e' -ex continue \
  >         -ex 'print/x m' -ex continue -ex 'print s' -ex continue -ex 'print/x r' \
  >         -ex 'print/x x' 2>&1 | grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >       echo
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 $1 = 0x2222222211111111 $2 = 0x56781234 $3 = -5 $4 = 0xabcd0f12 $5 = 300000 $6 = 0x56781234 $7 = 0x1234
  18 $1 = <value optimized out> $2 = <value optimized out> $3 = <value optimized out> $4 = 0xabcd0f12 $5 = 300000 $6 = <value optimized out> $7 = 0x1234

With DWARF 4 the same holds under o32, where nothing else sends the source through intermediate
text: the compiler's own account of where each variable lies says so.

  $ yrc -S -g -gdwarf-4 -mabi=32 -O2 fam.c -o - | grep 'DEBUG_VALUE: \(halves:r\|masked:m\) '
  	#DEBUG_VALUE: halves:r <- undef
  	#DEBUG_VALUE: masked:m <- undef
  	#DEBUG_VALUE: masked:m <- $a0
  	#DEBUG_VALUE: masked:m <- $a0
  	#DEBUG_VALUE: masked:m <- $a0

A parameter holds its argument whole only until the source gives it another value: described by
its argument again after `x = x | (y << 16)` whose high half nothing reads, or, inlined, by the
caller's argument that such a merge was reduced to, it has no location there; a parameter that
keeps its argument keeps its location.

  $ cat > own.c <<'SRC'
  > volatile int rounds = 2;
  > __attribute__((noinline)) char remerge(unsigned x, unsigned y) {
  >   unsigned sum = 0;
  >   x = x | (y << 16);
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + x;
  >   return (char)sum;
  > }
  > static inline char take(unsigned v) {
  >   unsigned sum = 0;
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + v;
  >   return (char)sum;
  > }
  > __attribute__((noinline)) char inlined(unsigned x, unsigned y) { return take(x | (y << 16)); }
  > __attribute__((noinline)) char kept(unsigned x) {
  >   unsigned sum = 0;
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + x;
  >   return (char)sum;
  > }
  > int main(void) { return (remerge(0x1234, 0x5678) + inlined(0x1234, 0x5678) + kept(0x12345678)) & 1; }
  > SRC
  $ for target in '32 -EB' '32 -EL -msoft-float' 'n32 -EB' 'n32 -EL' '64 -EB -msoft-float' '64 -EL'; do
  >   for level in -O0 -O1 -O2 -Os; do
  >     yrc -g -mabi=$target $level -T sim.lds own.c -o own
  >     zox -nx -batch own -ex 'target sim' -ex load -ex 'tbreak 6' -ex 'tbreak 12' -ex 'tbreak 19' \
  >       -ex run -ex 'print/x x' -ex continue -ex 'print/x v' -ex continue -ex 'print/x x' 2>&1 |
  >       grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >     echo
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 $1 = 0x56781234 $2 = 0x56781234 $3 = 0x12345678
  18 $1 = <value optimized out> $2 = <value optimized out> $3 = 0x12345678

A variable whose own instruction the optimizer took away is described by what it computes of
another value (`m = j + 5`, unused, as j plus five): where j is reshaped in bits nothing needs, so
is what m is said to be, and m has no location either.  DWARF 4 keeps such descriptions.

  $ cat > salvaged.c <<'SRC'
  > volatile int rounds = 2;
  > __attribute__((noinline)) short wide(long long p) {
  >   unsigned long long sum = 0;
  >   long long j = (p << 32) | ((unsigned long long)p >> 32);
  >   long long m = j + 5;
  >   for (int i = 0; i < rounds; i++)
  >     sum = sum * 7u + j;
  >   return (short)sum;
  > }
  > SRC
  $ for abi in 32 n32 64; do
  >   yrc -S -g -gdwarf-4 -mabi=$abi -O2 salvaged.c -o - | grep 'DEBUG_VALUE: wide:[jm] ' | sort -u
  > done
  \t#DEBUG_VALUE: wide:j <- undef (esc)
  \t#DEBUG_VALUE: wide:m <- [DW_OP_plus_uconst 5, DW_OP_stack_value] undef (esc)
  \t#DEBUG_VALUE: wide:j <- undef (esc)
  \t#DEBUG_VALUE: wide:m <- [DW_OP_plus_uconst 5, DW_OP_stack_value] undef (esc)
  \t#DEBUG_VALUE: wide:j <- undef (esc)
  \t#DEBUG_VALUE: wide:m <- [DW_OP_plus_uconst 5, DW_OP_stack_value] undef (esc)
