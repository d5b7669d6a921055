A register that the debugger writes for a call reaches the target even when its bytes are the
ones the target holds already: the simulator remembers the format a floating-point register was
last used in, and only a write makes it forget.  Here the program's own k reads $f12 as a single;
the call of h passes a double with the same 64 bits, which h must read as a double.

  $ cat > fr.c <<'END'
  > __attribute__((noinline)) float k(float x) { return x + 1.0f; }
  > __attribute__((noinline)) double h(double x) { return x * 0.0 + 7.0; }
  > int main(void) { return (int)k(1.0f) + (int)h(2.5); }
  > END
  $ for abi in 32 n32 64; do
  >   yrc -g -O1 -mabi=$abi -EB -T sim.lds fr.c -o fr$abi
  >   zox -nx -batch fr$abi -ex 'target sim' -ex load -ex 'break k' -ex run -ex finish \
  >     -ex 'info registers f12' -ex 'print h($f12)' 2>&1 | grep '^[$f]\|FPR'
  > done
  f12: 0xdeadc0de3f800000 flt: 1                 dbl: -1.1888973562646546e+148
  $2 = 7
  f12: 0xdeadc0de3f800000 flt: 1                 dbl: -1.1888973562646546e+148
  $2 = 7
  f12: 0xdeadc0de3f800000 flt: 1                 dbl: -1.1888973562646546e+148
  $2 = 7
