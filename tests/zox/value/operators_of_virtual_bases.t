An operator that a class takes from a virtual base is found there and called on that base, as a
method of a non-virtual base is; a name that no class of the chain declares is still refused.

  $ cat > v.cc <<'END'
  > struct base {
  >   int v;
  >   bool operator==(const base &o) const { return v == o.v; }
  >   int operator+(int k) const { return v + k; }
  > };
  > struct middle { int m = 9; bool operator<(const middle &o) const { return m < o.m; } };
  > struct derived : middle, virtual base { int d = 4; };
  > int main() {
  >   derived x, y;
  >   x.v = 5;
  >   y.v = 6;
  >   y.m = 10;
  >   return (x == y) + (x + 1) + (x < y) - 7;
  > }
  > END
  $ yrc++ -g -O0 -T sim.lds v.cc -o v
  $ zox -nx -batch v -ex 'target sim' -ex load -ex 'break 13' -ex run -ex 'print x == x' \
  >   -ex 'print x == y' -ex 'print y + 30' -ex 'print x < y' -ex 'print x - 1' 2>&1 |
  >   sed -n '/^\$\|^Structure/p'
  $1 = true
  $2 = false
  $3 = 36
  $4 = true
  Structure has no component named operator-.
