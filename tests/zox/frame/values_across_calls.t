A caller's parameter that the optimizer keeps only in a register that calls do not preserve, up
to a call, has no value once the callee runs: a backtrace from deeper down shows it as optimized
out, never as what the callee left in that register.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > c.c <<'SRC'
  > struct sink { int total; };
  > __attribute__((noinline)) int deeper(int a, int b) { return a * b; }
  > __attribute__((noinline)) int emit(struct sink *s, int v) { s->total += deeper(v, 77); return s->total; }
  > __attribute__((noinline)) int run(struct sink *s, int n) { return emit(s, n + 1); }
  > int main(void) { struct sink s = { 5 }; return run(&s, 3) & 0x7f; }
  > SRC
  $ for abi in 32 n32 64; do for e in EB EL; do
  >   yrc -mabi=$abi -$e -O2 -g -T sim.lds c.c -o c
  >   zox -nx -batch -ex 'set width 0' -ex 'target sim' -ex load -ex 'break deeper' -ex run \
  >     -ex 'frame 2' -ex 'print s' c 2>&1 | grep '^\$1' | sed "s/^/$abi $e: /"
  > done; done
  32 EB: $1 = <value optimized out>
  32 EL: $1 = <value optimized out>
  n32 EB: $1 = <value optimized out>
  n32 EL: $1 = <value optimized out>
  64 EB: $1 = <value optimized out>
  64 EL: $1 = <value optimized out>

So is a floating-point parameter handed on unchanged in its register to a callee that gives the
register another value for its own call, at every level of optimization.

  $ cat > f.c <<'SRC'
  > __attribute__((noinline)) double bottom(double q) { return q * 3.0; }
  > __attribute__((noinline)) double middle(double r) { return bottom(r + 1.0) - 1.0; }
  > __attribute__((noinline)) double top(double p) { return middle(p) * 2.0; }
  > int main(void) { return (int)top(1.5); }
  > SRC
  $ for abi in 32 n32 64; do for level in -O1 -O2 -Os; do
  >   yrc -mabi=$abi $level -g -T sim.lds f.c -o f
  >   zox -nx -batch -ex 'set width 0' -ex 'target sim' -ex load -ex 'break bottom' -ex run \
  >     -ex 'bt' f 2>&1 | grep -o 'in top (.*)' | sed "s/^/$abi $level: /"
  > done; done
  32 -O1: in top (p=<value optimized out>)
  32 -O2: in top (p=<value optimized out>)
  32 -Os: in top (p=<value optimized out>)
  n32 -O1: in top (p=<value optimized out>)
  n32 -O2: in top (p=<value optimized out>)
  n32 -Os: in top (p=<value optimized out>)
  64 -O1: in top (p=<value optimized out>)
  64 -O2: in top (p=<value optimized out>)
  64 -Os: in top (p=<value optimized out>)

The run time's own frames are described the same way, also where a value has one location for
all of an inlined call's code: under printf, what went to the formatting code in registers is not
read from where the callees left it, while the innermost frame, before its call, keeps its own
(the stop at write hides the call inlined where it begins, and "step" enters it). The pointer
that write passes on is shown as the inlined call's b: write's own list ends where the compiler
narrows the register in place for the call.

  $ printf '#include <stdio.h>\nint main(void) { printf("%%d\\n", 42); return 0; }\n' > p.c
  $ yrc -O2 -g -T sim.lds p.c -o p
  $ zox -nx -batch -ex 'set width 0' -ex 'target sim' -ex load -ex 'break write' -ex run \
  >   -ex step -ex 'bt' p 2>&1 | grep -o '^#[01] .*)\|in vfprintf (.*)\|^#9 .*)'
  #0  monitor_call (service=monitor_write, a=1, b=*, c=3) (glob)
  #1  write (descriptor=1, bytes=<value optimized out>, size=3)
  in vfprintf (stream=<value optimized out>, format=<value optimized out>, arguments=<value optimized out>)
  #9  printf (format=<value optimized out>)
