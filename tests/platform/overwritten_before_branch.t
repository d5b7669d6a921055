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

The compiler does not see a write in a delay slot that it fills itself: a parameter copied into a
saved register goes on being named there after a call's slot, or a loop's branch's slot, gives
the register another value.  Its entry ends after the slot, and in the loop beyond it the
parameter is optimized out, never what the register holds there.

  $ cat > slot.c <<'SRC'
  > volatile unsigned long long kept;
  > volatile int rounds = 3;
  > __attribute__((noinline)) long f(long p0, int *p1, unsigned long long p2, float p3, unsigned long long p4, long double p5) {
  >   unsigned long long sum = 0; double real = 0;
  >   for (int i = 0; i < rounds; i++) {
  >     sum = sum * 3u + (unsigned long long)p0; sum += (unsigned long long)(*p1 + i) * 5u; sum = sum * 7u + (unsigned long long)p2; real = real * 0.5 + p3 * 4; sum = sum * 11u + (unsigned long long)p4; real = real * 0.5 + p5 * 6;
  >   }
  >   kept = sum;
  >   return (long)(sum + (unsigned long long)(long long)real);
  > }
  > int five = 5;
  > int main(void) { return (int)f(-7, &five, 0x97c659014624243aULL, -2.5f, 0x1122334455667788ULL, 0.75L) & 1; }
  > SRC
  $ for abi in n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g -mabi=$abi $order $level -msoft-float -T sim.lds slot.c -o slot
  >       zox -nx -batch slot -ex 'target sim' -ex load -ex 'break 6' -ex run -ex 'print/x p2' 2>&1 |
  >         tail -1
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  12 $1 = <value optimized out>
