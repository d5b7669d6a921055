Under n32 and n64 a saved floating-point register is one 64-bit slot: in a function that keeps
doubles across calls, the caller's registers read as they were at the call, at each stop.

  $ cat > fs.c <<'SRC'
  > volatile int g;
  > __attribute__((noinline)) int helper(int x) { return x + g; }
  > __attribute__((noinline)) double keeps(double x) {
  >   double r = x * 2;
  >   g = helper((int)r);
  >   double s = r * x;
  >   g = helper((int)s);
  >   return r + x + s;
  > }
  > int main(void) { return keeps(1.5) == 8.25 ? 0 : 1; }
  > SRC
  $ for abi in n32 64; do
  >   for order in -EB -EL; do
  >     yrc -g -mabi=$abi $order -O2 -T sim.lds fs.c -o fs
  >     args=(-ex 'target sim' -ex load -ex 'break *keeps' -ex run)
  >     for r in 20 21 22 23 24 25 26 27 28 29 30 31; do args+=(-ex "set \$f$r = $r.5"); done
  >     for k in $(seq 1 30); do
  >       args+=(-ex 'echo @\n' -ex 'x/i $pc' -ex up)
  >       for r in 20 21 22 23 24 25 26 27 28 29 30 31; do args+=(-ex "p \$f$r"); done
  >       args+=(-ex down -ex nexti)
  >     done
  >     zox -nx -batch fs "${args[@]}" 2>&1 | grep '^@\|^=>\|^\$' |
  >       awk '/^@/ { n = 20; next } /^=>/ { f = $3; next }
  >            f ~ /^<keeps/ { stops[f] = 1; if ($3 != n ".5") print f, "$f" n, "=", $3; n++ }
  >            END { c = 0; for (s in stops) c++; print c " stops" }'
  >   done
  > done
  26 stops
  26 stops
  30 stops
  30 stops
