A parameter kept in a saved register that the code overwrites right before a call whose delay
slot is filled is no longer there at the call: the debugger, stopped at the call, says it was
optimized out, never the register's new value, in every ABI, byte order, float variant and level.

  $ cat > f.c <<'SRC'
  > volatile int rounds = 3;
  > volatile unsigned long long kept;
  > __attribute__((noinline)) void nudge(void) { kept = kept + 1; }
  > __attribute__((noinline)) double f(long p0, long double p1, int *p2, int p3, int *p4, long p5) {
  >   unsigned long long sum = 0; double real = 0;
  >   nudge(); { long t = p0; p0 = p5; p5 = t; }
  >   for (int i = 0; i < rounds; i++) {
  >     sum = sum * 3u + (unsigned long long)p0; real = real * 0.5 + p1 * 2; sum += (unsigned long long)(*p2 + i) * 7u; sum = sum * 9u + (unsigned long long)p3; sum += (unsigned long long)(*p4 + i) * 11u; sum = sum * 13u + (unsigned long long)p5;
  >   }
  >   kept = sum;
  >   return (double)((double)(long long)(sum % 100003) / 8 + real);
  > }
  > int a = 5, b = 6;
  > int main(void) { return f(48780240, 234.75, &a, -757076730, &b, -243908115) > 0; }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for float in -mhard-float -msoft-float; do
  >       for level in -O1 -O2 -Os; do
  >         yrc -g -w -mabi=$abi $order $float $level -T sim.lds f.c -o f || continue
  >         zox -nx -batch -ex 'break 8' -ex 'target sim' -ex load -ex run -ex 'print p3' f 2>&1 |
  >           tail -1 | sed "s/^/-mabi=$abi $order $float $level: /"
  >       done
  >     done
  >   done
  > done | grep -v -e '= -757076730$' -e '= <value optimized out>$'
  [1]
