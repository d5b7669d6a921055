A function template's instance is one name with its template arguments,
whether quoted, qualified or neither.

  $ cat > tpl.cc <<'END'
  > namespace zoo { template <typename T> T square(T v) { return v * v; } }
  > template <typename T> T add(T a, T b) { return a + b; }
  > int main() { return add<int>(1, 2) + add<long>(3, 4) + (int)zoo::square<double>(2.0); }
  > END
  $ yrc++ -g -T sim.lds tpl.cc -o tpl
  $ zox -nx -batch -ex 'break add<int>' -ex 'break add<long> if a == 3' -ex "break 'add<int>'" \
  >   -ex 'break ::add<int>' -ex 'break zoo::square<double>' -ex 'break add<int' \
  >   -ex 'info breakpoints' tpl 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR: file tpl.cc, line 2.
  Breakpoint 2 at ADDR: file tpl.cc, line 2.
  Breakpoint 3 at ADDR: file tpl.cc, line 2.
  Breakpoint 4 at ADDR: file tpl.cc, line 2.
  Breakpoint 5 at ADDR: file tpl.cc, line 1.
  malformed template specification in command
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in add<int>(int, int) at tpl.cc:2
  2       breakpoint     keep y   ADDR in add<long>(long, long) at tpl.cc:2
  \tstop only if a == 3 (esc)
  3       breakpoint     keep y   ADDR in add<int>(int, int) at tpl.cc:2
  4       breakpoint     keep y   ADDR in add<int>(int, int) at tpl.cc:2
  5       breakpoint     keep y   ADDR in zoo::square<double>(double)
                                         at tpl.cc:1
