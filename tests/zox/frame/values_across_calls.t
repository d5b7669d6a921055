A caller's parameter that the optimizer keeps only in an argument register up to a call has no
value once the callee runs: a backtrace from deeper down shows it as optimized out, never as what
the callee left in that register.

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
