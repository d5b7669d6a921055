At -O0 a function with a variable-length array keeps the array's address in its frame, reached
through $fp.  Around each call o32 moves $sp down for the callee's argument words and back; $fp
stays, so the array is found there across and after the calls, in every frame of a recursion,
in both byte orders, with hard and soft float, as in n32 and n64, which move no $sp there.

  $ cat > s.c <<'SRC'
  > __attribute__((noinline)) int sink(int *a, int n) { return a[n - 1]; }
  > int deep(int n, int depth) {
  >   int a[n];
  >   int *p = __builtin_alloca(sizeof(int) * n);
  >   for (int k = 0; k < n; k++) { a[k] = depth * 100 + k; p[k] = -a[k]; }
  >   if (depth > 0) return deep(n + 1, depth - 1) + sink(a, n) + sink(p, n);
  >   return sink(a, n) + sink(p, n);
  > }
  > int main(void) { return deep(2, 2) & 0; }
  > SRC
  $ show() {
  >   yrc -g -O0 "$@" -T sim.lds s.c -o s || return
  >   zox -nx -batch s -ex 'target sim' -ex load -ex 'break sink' -ex run -ex up \
  >     -ex 'print a[0]' -ex 'print a[3]' -ex 'print p[1]' -ex up -ex 'print a[2]' \
  >     -ex 'print p[2]' -ex up -ex 'print a[1]' 2>&1 |
  >     grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >   echo
  > }
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for float in -mhard-float -msoft-float; do echo "$(show -mabi=$abi $order $float)"; done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  12 $1 = 0 $2 = 3 $3 = -1 $4 = 102 $5 = -102 $6 = 201
