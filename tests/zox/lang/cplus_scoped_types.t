A type named through its namespaces and classes can be cast to, measured and asked about, with
or without a declarator after it; a scoped name that is no type stays a value.

  $ cat > ns.cc <<'END'
  > namespace hw { struct Timer { int ticks; }; struct Dev : Timer { int id; }; }
  > namespace ns { struct Inner { int v; }; struct Outer { struct Nested { int n; }; }; }
  > namespace ns { template <typename T> struct Cell { T c; }; }
  > int main() {
  >   hw::Dev d; d.ticks = 5; d.id = 2;
  >   ns::Inner q{7};
  >   ns::Outer::Nested r{9};
  >   ns::Cell<int> cell{11};
  >   return d.ticks + q.v + r.n + cell.c;
  > }
  > END
  $ yrc++ -g -T sim.lds ns.cc -o ns
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break 9' -ex run \
  >   -ex 'print ((hw::Timer *)&d)->ticks' -ex 'whatis (ns::Inner *)0' \
  >   -ex 'print sizeof(ns::Inner *) == sizeof(void *)' -ex 'print (ns::Inner &)q' \
  >   -ex 'print ((ns::Outer::Nested *)&r)->n' -ex 'print *(const ns::Inner *)&q' \
  >   -ex 'whatis (ns :: Outer :: Nested)r' -ex 'print sizeof(ns::Outer::Nested)' \
  >   -ex 'print &hw::Timer::ticks' -ex 'print d.hw::Timer::ticks' -ex 'print ns::Inner' \
  >   -ex 'print ((ns::Cell<int> *)&cell)->c' -ex 'whatis (ns::Cell<int> &)cell' \
  >   -ex 'print sizeof(ns::Cell<int> *) == sizeof(void *)' \
  >   ns 2>&1 | sed -n '/^\$1/,$p' | sed 's/0x[0-9a-f]*/ADDR/g'
  $1 = 5
  type = ns::Inner *
  $2 = true
  $3 = (ns::Inner &) @ADDR: {v = 7}
  $4 = 9
  $5 = {v = 7}
  type = ns::Outer::Nested
  $6 = 4
  $7 = &hw::Timer::ticks
  $8 = 5
  Attempt to use a type name as an expression
  $9 = 11
  type = ns::Cell<int> &
  $10 = true
