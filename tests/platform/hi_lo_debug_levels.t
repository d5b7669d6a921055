The code is the same at every level of debugging information: a build with `-g` has `.loc` lines,
labels and frame directives among the instructions that a build without it lacks, and the
distances after reads of HI and LO are filled the same way all the same.  The kernels of lists,
matrices and a state machine multiply and divide in every loop:

  $ python3 - "$TESTDIR/../../bench/rows/sim.py" > kernels.c <<'PY'
  > import re, sys
  > print(re.search(r'KERNELS = r"""(.*?)"""', open(sys.argv[1]).read(), re.S)[1])
  > PY
  $ cat > moves.c <<'EOF'
  > struct item { int weight, count; unsigned key; };
  > int mix(struct item *items, int n, int scale) {
  >   int total = 0;
  >   for (int i = 0; i < n; ++i) {
  >     int product = items[i].weight * scale;
  >     unsigned hashed = items[i].key / 7u;
  >     items[i].count += 3;
  >     total += product + (int)hashed * items[i].count;
  >   }
  >   return total;
  > }
  > long long wide(long long a, long long b, long long *out) {
  >   long long x = a * b;
  >   out[0] = a + 1;
  >   out[1] = b - 1;
  >   return x * out[2] + a / b;
  > }
  > EOF
  $ for abi in 32 n32 64; do
  >   for level in -O1 -O2 -Os; do
  >     for debug in -g1 -g -g3; do
  >       for source in kernels.c moves.c; do
  >         yrc -mabi=$abi $level $debug -fcompare-debug -DROUNDS=2 -c $source -o debug.o 2>&1 ||
  >           echo "$abi $level $debug $source"
  >       done
  >     done
  >   done
  > done

The instructions themselves, in both byte orders, at each level:

  $ for target in -mabi=32 '-mabi=n32 -EL' -mabi=64; do
  >   for debug in -g0 -g1 -g -g3; do
  >     yrc $target -O2 $debug -DROUNDS=2 -c kernels.c -o kernels$debug.o
  >     mnemonics -j .text kernels$debug.o > kernels$debug.txt
  >   done
  >   cmp kernels-g0.txt kernels-g1.txt && cmp kernels-g0.txt kernels-g.txt &&
  >     cmp kernels-g0.txt kernels-g3.txt && echo same
  > done
  same
  same
  same
