In a function whose frame grows while it runs, the compiler describes a spilled parameter's
words by $sp only until $sp moves; past that, the word is found by $fp for as long as nothing
else is stored in it. Where the compiler reuses the word for another value, the parameter is no
longer there: the debugger says it was optimized out, never the other value, in every ABI, byte
order, float variant and level.

  $ cat > g.c <<'SRC'
  > volatile unsigned long long sink;
  > int rounds = 3;
  > __attribute__((noinline)) void touch(volatile unsigned char *room) { room[0]++; }
  > __attribute__((noinline)) unsigned long long grow(unsigned long long x, long long p0,
  >     double p1, long double p2, long double p3, int p4, long long p5, int p6, int p7) {
  >   unsigned long long h = 0;
  >   for (int i = 0; i < rounds; i++) {
  >     volatile unsigned char *room = __builtin_alloca(rounds + i + 8);
  >     room[i] = (unsigned char)x;
  >     touch(room);
  >     h = h * 3 + x + room[i] + (unsigned long long)p0 + (unsigned long long)p1 +
  >         (unsigned long long)p2 + (unsigned long long)p3 + p4 + p5 + p6 + p7; /* here */
  >     sink = h;
  >   }
  >   return h;
  > }
  > int main(void) { return (int)grow(0xfffffffffffffffbULL, 1, 2, 3, 4, 5, 6, 7, 8); }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for float in -mhard-float -msoft-float; do
  >       for level in -O1 -O2 -Os; do
  >         yrc -g -w -mabi=$abi $order $float $level -T sim.lds g.c -o g || continue
  >         zox -nx -batch -ex 'break 12' -ex 'target sim' -ex load -ex run -ex 'print/x x' g 2>&1 |
  >           tail -1 | sed "s/^/-mabi=$abi $order $float $level: /"
  >       done
  >     done
  >   done
  > done | grep -v -e '= 0xfffffffffffffffb$' -e '= <value optimized out>$'
  [1]
