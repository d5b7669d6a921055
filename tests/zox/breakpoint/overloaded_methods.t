A method name with several overloads, or a constructor that the compiler emits twice (one for the
complete object, one for a base part under a virtual base), sets a breakpoint on each. Each stays
on its own function when the program starts and the breakpoints are set again.

  $ cat > ov.cc <<'END'
  > struct Base { int b; Base() : b(1) {} };
  > struct Part : virtual Base {
  >   int v;
  >   __attribute__((noinline)) Part(int x) : v(x) {}
  >   __attribute__((noinline)) int weigh(int k) const { return v + k; }
  >   __attribute__((noinline)) int weigh(double d) const { return v + int(d); }
  > };
  > struct Whole : Part { Whole() : Part(7) {} };
  > int main() {
  >   Whole w;
  >   Part p(3);
  >   return w.weigh(1) + p.weigh(2.0) - 13;
  > }
  > END
  $ yrc++ -g -T sim.lds ov.cc -o ov
  $ zox -nx -batch -ex 'set width 0' -ex 'file ov' -ex 'break Part::weigh' -ex 'break Part::Part' \
  >   -ex 'target sim' -ex load -ex run -ex 'bt 2' -ex continue -ex 'bt 2' -ex continue \
  >   -ex continue -ex continue 2>&1 | grep -E '^(Breakpoint|#|Program|warning)'
  Breakpoint 1 at 0x[0-9a-f]+: file ov.cc, line [56]. (re)
  Breakpoint 2 at 0x[0-9a-f]+: file ov.cc, line [56]. (re)
  warning: Multiple breakpoints were set.
  Breakpoint 3 at 0x[0-9a-f]+: file ov.cc, line 4. (re)
  Breakpoint 4 at 0x[0-9a-f]+: file ov.cc, line 4. (re)
  warning: Multiple breakpoints were set.
  Breakpoint [34], Part::Part \(this=0x[0-9a-f]+, vtt=0x[0-9a-f]+, x=7\) at ov.cc:4 (re)
  #0  Part::Part \(this=0x[0-9a-f]+, vtt=0x[0-9a-f]+, x=7\) at ov.cc:4 (re)
  #1  0x[0-9a-f]+ in Whole::Whole \(this=0x[0-9a-f]+\) at ov.cc:8 (re)
  Breakpoint [34], Part::Part \(this=0x[0-9a-f]+, x=3\) at ov.cc:4 (re)
  #0  Part::Part \(this=0x[0-9a-f]+, x=3\) at ov.cc:4 (re)
  #1  0x[0-9a-f]+ in main \(\) at ov.cc:11 (re)
  Breakpoint [12], Part::weigh \(this=0x[0-9a-f]+, k=1\) at ov.cc:5 (re)
  Breakpoint [12], Part::weigh \(this=0x[0-9a-f]+, d=2\) at ov.cc:6 (re)
  Program exited normally.
