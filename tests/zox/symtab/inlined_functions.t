A function that the compiler inlined everywhere has no code of its own: naming it finds nothing,
for a method as for a plain function, and its lines take the breakpoint instead, where the
inlined copies are.  A method defined outside its class that also has a copy of its own is
found by its name, and the frame of an inlined call is named by the method's class.

  $ cat > prog.cc <<'END'
  > namespace ns {
  > struct counter {
  >   int n;
  >   int check(int k);
  >   int tally(int k) { return n * k + 1; }
  > };
  > }
  > volatile int seed = 3;
  > static int twice(int x) { return x * 2 + seed; }
  > int ns::counter::check(int k) { return n > k ? n - k : k + 1; }
  > __attribute__((noinline)) int run(ns::counter &c)
  > {
  >   int r = c.check(seed);
  >   r += c.tally(seed);
  >   return twice(r);
  > }
  > int main() { ns::counter c{seed}; return run(c); }
  > END

  $ for abi in 32 n32 64; do
  >   yrc++ -mabi=$abi -g -O2 -T sim.lds prog.cc -o prog-$abi || exit 1
  > done
  $ names() {
  >   zox -nx -batch -ex 'set width 0' -ex 'break ns::counter::check' -ex 'break ns::counter::tally' \
  >     -ex "break 'ns::counter::tally(int)'" -ex 'break twice' -ex 'break prog.cc:5' "$@" 2>&1 |
  >     grep -v '^Make breakpoint pending' | sed 's/0x[0-9a-f]*/ADDR/g'
  > }
  $ names prog-32
  Breakpoint 1 at ADDR: file prog.cc, line 10.
  the class ns::counter does not have any method named tally
  Hint: try 'ns::counter::tally<TAB> or 'ns::counter::tally<ESC-?>
  (Note leading single quote.)
  Function "ns::counter::tally(int)" not defined.
  Function "twice" not defined.
  Breakpoint 2 at ADDR: file prog.cc, line 5.
  $ names prog-32 > want
  $ for abi in n32 64; do names prog-$abi | cmp - want || echo "$abi differs"; done

The copy of its own is never called, as run has the method inlined; stepping into the inlined
call shows the method, and the breakpoint on the inlined method's line stops where its code was
placed, in its caller.

  $ zox -nx -batch -ex 'break ns::counter::check' -ex 'break prog.cc:5' -ex 'target sim' -ex load \
  >   -ex 'break run' -ex run -ex step -ex bt -ex continue -ex bt -ex continue prog-n32 2>&1 |
  >   grep -v '^Loading\|^Start \|^Transfer\|^Connected\|^$' | sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR: file prog.cc, line 10.
  Breakpoint 2 at ADDR: file prog.cc, line 5.
  Breakpoint 3 at ADDR: file prog.cc, line 13.
  Breakpoint 3, run (c=...) at prog.cc:13
  13\t  int r = c.check(seed); (esc)
  ns::counter::check (this=ADDR, k=3) at prog.cc:10
  10\tint ns::counter::check(int k) { return n > k ? n - k : k + 1; } (esc)
  #0  ns::counter::check (this=ADDR, k=3) at prog.cc:10
  #1  run (c=...) at prog.cc:13
  #2  ADDR in main () at prog.cc:17
  Breakpoint 2, run (c=<value optimized out>) at prog.cc:14
  14\t  r += c.tally(seed); (esc)
  #0  run (c=<value optimized out>) at prog.cc:14
  #1  ADDR in main () at prog.cc:17
  Program exited with code 037.
