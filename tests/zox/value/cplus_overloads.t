A call of an overloaded C++ function picks the overload that the arguments fit best; a
user-defined operator is called for an operator applied to an object; members of a namespace
are found through it.

  $ cat > x.cc <<'END'
  > struct A { int v; int operator+(int n) { return v + n * 10; } };
  > int f(int x) { return 1; }
  > int f(double x) { return 2; }
  > namespace ns { int g(int x) { return x + 100; } int k = 7; int f(char c) { return 3; } }
  > A a = {5};
  > int main() { return f(1) + f(2.5) + a.v + ns::g(1) + (a + 1) + ns::f('c'); }
  > END
  $ yrc++ -g -T sim.lds x.cc -o x
  $ zox -nx -batch -ex 'file x' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'print f(2.5)' -ex 'print f(1)' -ex "print f('c')" -ex 'print f(a)' -ex 'print a + 1' \
  >   -ex 'print a + 2.5' -ex 'print ns::g(1)' -ex 'print ns::k' -ex 'print ns::f(1.5)' \
  >   -ex 'print ns::nothing' -ex 'set overload-resolution off' -ex 'print f(2.5)' 2>&1 |
  >   grep -v '^Breakpoint\|^Loading\|^Start \|^Transfer\|^Connected\|^$\|^[0-9]'
  $1 = 2
  $2 = 1
  $3 = 1
  Cannot resolve function f to any overloaded instance
  $4 = 15
  One of the arguments you tried to pass to operator+ could not be converted to what the function wants.
  $5 = 101
  $6 = 7
  $7 = 3
  No symbol "nothing" in namespace "ns".
  $8 = 1

With overload debugging on, every candidate is shown with its badness and the champion so far.

  $ zox -nx -batch -ex 'file x' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'set debug overload 1' -ex 'print f(2.5)' 2>&1 | sed -n '/^Overload/,$p'
  Overloaded function instance f(int) # of parms 1
  ...Badness @ 0 : 0
  ...Badness @ 1 : 2
  Overload resolution champion is 0, ambiguous? 0
  Overloaded function instance f(double) # of parms 1
  ...Badness @ 0 : 0
  ...Badness @ 1 : 0
  Overload resolution champion is 1, ambiguous? 0
  $1 = 2

A unary operator that the class defines is called for it; members are reached through pointers to
members; reinterpret_cast turns an address into a number or another pointer, not into a class.

  $ cat > o.cc <<'END'
  > struct num {
  >   int v;
  >   num operator-() const { return num{-v}; }
  >   bool operator!() const { return v == 0; }
  >   int twice() const { return 2 * v; }
  > };
  > num a{7};
  > int num::*pv = &num::v;
  > int (num::*pf)() const = &num::twice;
  > long n = 5;
  > int main() { return (-a).v + !a + (a.*pv) + (a.*pf)(); }
  > END
  $ yrc++ -g -T sim.lds o.cc -o o
  $ zox -nx -batch -ex 'file o' -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'print -a' \
  >   -ex 'print !a' -ex 'print a.*pv' -ex 'print (a.*pf)()' -ex 'print reinterpret_cast<long>(&n) == (long)&n' \
  >   -ex 'print *reinterpret_cast<int*>(&n)' -ex 'print reinterpret_cast<num>(n)' 2>&1 | grep -E '^(\$|Invalid)'
  $1 = {v = -7}
  $2 = false
  $3 = 7
  $4 = 14
  $5 = true
  $6 = 5
  Invalid reinterpret_cast
