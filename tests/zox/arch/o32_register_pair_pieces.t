Under o32 the compiler may describe a double in a floating-point register as two 4-byte pieces,
one for each register of the even/odd pair, in register order in either byte order.  The
simulated processor has 64-bit floating-point registers, so the whole value is in the even one,
and the compiler proper's wrapper describes it as that register.  Where only one half of a value
is described, none of it is shown.

  $ cat > pair.c <<'END'
  > struct s2 { double m0; };
  > union u2 { double d; int i; };
  > __attribute__((noinline)) short f14(struct s2 p0) { return (short)(p0.m0 * 2); }
  > __attribute__((noinline)) int g(union u2 u) { return (int)(u.d * 4); }
  > int main(void) {
  >   struct s2 a = {775.53089687722695};
  >   union u2 b = {.d = 1.375};
  >   return f14(a) + g(b);
  > }
  > END
  $ session() {
  >   yrc -g -O1 -mabi=32 $1 -T sim.lds pair.c -o pair$1
  >   zox -nx -batch pair$1 -ex 'target sim' -ex load -ex 'break *f14' -ex 'break f14' \
  >     -ex 'break g' -ex run -ex 'print p0' -ex continue -ex 'print p0' -ex 'info args' \
  >     -ex continue -ex 'print u' 2>&1 | grep '^\$\|^p0\|^Breakpoint [0-9],'
  > }
  $ session -EB
  Breakpoint 1, f14 (p0=<value optimized out>) at pair.c:3
  $1 = <value optimized out>
  Breakpoint 2, f14 (p0=...) at pair.c:3
  $2 = {m0 = 775.53089687722695}
  p0 = {m0 = 775.53089687722695}
  Breakpoint 3, g (u=...) at pair.c:4
  $3 = {d = 1.375, i = 1073086464}

The same holds in the other byte order, where the pieces' order is that of the value's bytes;
only the union's integer member, which overlays the other half of the double, differs.

  $ session -EB > big.txt; session -EL > little.txt
  $ diff --old-line-format='big:    %L' --new-line-format='little: %L' --unchanged-line-format= \
  >   big.txt little.txt
  big:    $3 = {d = 1.375, i = 1073086464}
  little: $3 = {d = 1.375, i = 0}
  [1]
