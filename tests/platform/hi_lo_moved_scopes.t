An instruction that fills the distance after a read of HI or LO may leave the middle of an
inlined call or block, or come into it.  A stop there is reported in the scope that it belongs
to: the address of `sink`, which `f` builds in a1 a piece at a time (all of it in n64), is never
`sq`'s work, wherever its pieces now stand among `sq`'s products.

  $ cat > s.c <<'SRC'
  > volatile int sink;
  > static inline int sq(int a, int b) { int t = a * b; int s = t * a; return s * b; }
  > __attribute__((noinline)) int f(int x, int y, int z, int q) {
  >   int u = x * y;
  >   int v = q + 7;
  >   int w = sq(u, z) + 3;
  >   int p = v * q;
  >   { int k = w * x; int m = k * p; sink = m; }
  >   return w + u + p;
  > }
  > int main(void) { return f(1, 2, 3, 4) == 85 ? 0 : 1; }
  > SRC
  $ frames() {
  >   local commands=(-ex 'set width 0' -ex 'break *f' -ex 'target sim' -ex load -ex run)
  >   for i in $(seq 40); do commands+=(-ex 'bt 1' -ex 'x/i $pc' -ex stepi); done
  >   zox -nx -batch "${commands[@]}" s 2>&1 | sed -n '/^Breakpoint 1,/,$p' | grep -E '^(#0|=>)' |
  >     paste - - | sed -n 's/^#0 .* \([a-z]*\) (.*=> .*:\t\([a-z]*\)\ta1,.*/\1 \2/p' |
  >     sort -u | tr '\n' ';'
  >   echo
  > }
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g $level -mabi=$abi $order -T sim.lds s.c -o s && simrun s && echo "$abi $(frames)"
  >     done
  >   done
  > done | sort | uniq -c
        6 32 f lui;f mult;
        6 64 f daddiu;f dsll;f lui;f mult;
        6 n32 f lui;f mult;
