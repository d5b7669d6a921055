`finish` out of a function whose result the ABI returns in memory names the result's type as the
language does: a structure by its tag with `struct `, a typedef by its name.

  $ cat > s4.c <<'END'
  > struct s4 { int a, b, c, d; };
  > typedef struct { long long x, y, z; } big;
  > __attribute__((noinline)) struct s4 make(int n) { struct s4 s = {n, n + 1, n + 2, n + 3}; return s; }
  > __attribute__((noinline)) big makebig(int n) { big b = {n, n, n}; return b; }
  > int main(void) { struct s4 s = make(1); big b = makebig(2); return s.a + (int)b.x; }
  > END
  $ yrc -g -O0 -mabi=32 -T sim.lds s4.c -o s4
  $ zox -nx -batch s4 -ex 'target sim' -ex load -ex 'break make' -ex 'break makebig' -ex run \
  >   -ex finish -ex continue -ex finish 2>&1 | grep '^Value'
  Value returned has type: struct s4. Cannot determine contents
  Value returned has type: big. Cannot determine contents
