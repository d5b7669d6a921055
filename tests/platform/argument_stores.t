At -O0 the compiler may mark the end of a function's prologue at a reload that it scheduled
early, and store the arguments to their homes only after it, in code of no line: a stop at the
function then read the parameters before they were stored.  The body begins after the stores,
at the first statement.

  $ cat > pe.c <<'END'
  > struct s { unsigned m0; signed char m1; float m2; long long m3; };
  > volatile unsigned long long sink;
  > static void show(unsigned long long value) { sink = value; }
  > struct s f(long long p0, unsigned short p1, short p2, unsigned p3, char p4) {
  >   unsigned long long sum = p0 * 3u;
  >   show(p1);
  >   struct s r;
  >   r.m0 = (unsigned)(sum * 3u);
  >   r.m3 = (long long)(sum * 6u);
  >   return r;
  > }
  > int main(void) { return (int)f(7, 2, -3, 9, 'q').m3; }
  > END
  $ for abi in 32 n32 64; do
  >   yrc -g -O0 -mabi=$abi -T sim.lds pe.c -o pe$abi
  >   zox -nx -batch pe$abi -ex 'target sim' -ex load -ex 'break f' -ex run 2>&1 |
  >     grep -A1 '^Breakpoint 1,'
  > done
  Breakpoint 1, f (p0=7, p1=2, p2=-3, p3=9, p4=113 'q') at pe.c:5
  5\t  unsigned long long sum = p0 * 3u; (esc)
  Breakpoint 1, f (p0=7, p1=2, p2=-3, p3=9, p4=113 'q') at pe.c:5
  5\t  unsigned long long sum = p0 * 3u; (esc)
  Breakpoint 1, f (p0=7, p1=2, p2=-3, p3=9, p4=113 'q') at pe.c:5
  5\t  unsigned long long sum = p0 * 3u; (esc)

Every line of the program keeps its code: stepping from the stop reaches the statements in order.

  $ zox -nx -batch pen32 -ex 'target sim' -ex load -ex 'break f' -ex run -ex next -ex next \
  >   -ex next 2>&1 | grep '^[0-9]'
  5\t  unsigned long long sum = p0 * 3u; (esc)
  6\t  show(p1); (esc)
  8\t  r.m0 = (unsigned)(sum * 3u); (esc)
  9\t  r.m3 = (long long)(sum * 6u); (esc)
