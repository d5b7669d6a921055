The compiler sometimes binds a variable again to a register right after an instruction that
computes another value into it from its old one: here `xor $2,$3,$2` computes the result of
`doubled`, and the compiler goes on to say that `doubled`'s p1 and `mixed`'s w0, each given one
value, lie in $v0.  Each shows its own value up to that instruction and none after it, never the
result of the xor (1440224).

  $ cat > c.c <<'SRC'
  > volatile unsigned sink;
  > static inline __attribute__((always_inline)) int scaled(int p0, int p1) {
  >   int w0 = p0 * p1;
  >   int w1 = p0 * 9;
  >   return w0 ^ w1;
  > }
  > static inline __attribute__((always_inline)) int product(int p0, int p1) {
  >   int w0 = p0 * p1;
  >   int w1 = p0 % p1;
  >   int w2 = scaled(w1, w1);
  >   return w0 ^ w1 ^ w2;
  > }
  > static inline __attribute__((always_inline)) int doubled(int p0, int p1) {
  >   int w0 = p1 * p0;
  >   int w1 = w0 << 1;
  >   return w0 ^ w1;
  > }
  > static inline __attribute__((always_inline)) int mixed(int p0, int p1) {
  >   int w0 = p0 + p0;
  >   int w1 = p1 % p1;
  >   int w2 = doubled(p1, w0);
  >   return w0 ^ w1 ^ w2;
  > }
  > static inline __attribute__((always_inline)) int halved(int p0, int p1) {
  >   int w0 = p0 << 1;
  >   int w1 = w0 / w0;
  >   return w0 ^ w1;
  > }
  > __attribute__((noinline)) int chain(int a0, int a1, int a2, int a3) {
  >   int v0 = product(a3, a1);
  >   int v1 = a3 % a1;
  >   int v2 = mixed(a0, a0);
  >   int v3 = a3 * 9;
  >   int v4 = a2 % v1;
  >   int v5 = v3 + v1;
  >   int v6 = v4 << 3;
  >   int v7 = v2 ^ v3;
  >   int v8 = v0 * v6;
  >   int v9 = halved(v6, a3);
  >   sink = (unsigned)v9;
  >   return (unsigned)v0 + (unsigned)v1 + (unsigned)v2 + (unsigned)v3 + (unsigned)v4 + (unsigned)v5 + (unsigned)v6 + (unsigned)v7 + (unsigned)v8 + (unsigned)v9;
  > }
  > int main(void) { return chain(849, 852, 244, -227) == 0; }
  > SRC
  $ yrc -g -mabi=32 -EB -O2 -msoft-float -T sim.lds c.c -o c
  $ zox -nx -batch -ex 'break c.c:14' -ex 'break c.c:15' -ex 'target sim' -ex load -ex run \
  >   -ex 'print w0' -ex continue -ex 'x/i $pc' -ex 'print p1' -ex up -ex 'print w0' c 2>&1 |
  >   sed -n '/^Breakpoint 1,/,$p'
  Breakpoint 1, mixed (p0=849, p1=849) at c.c:21
  21\t  int w2 = doubled(p1, w0); (esc)
  $1 = 1698
  
  Breakpoint 2, doubled (p0=<value optimized out>, p1=<value optimized out>)
      at c.c:15
  15\t  int w1 = w0 << 1; (esc)
  => 0x8001014c <chain+76>:\tsll\tv1,v1,0x1 (esc)
  $2 = <value optimized out>
  #1  mixed (p0=<value optimized out>, p1=<value optimized out>) at c.c:21
  21\t  int w2 = doubled(p1, w0); (esc)
  $3 = <value optimized out>
