An instruction of an inlined call may move up out of it into another call's code, while others
move down into the place it left.  A stop at it is still reported in its own call: `sll t3,a0,3`
computes `chains_inlined_8`'s `p1 * 7`, at line 20, wherever it now stands.

  $ cat > s.c <<'SRC'
  > volatile unsigned chains_sink;
  > static inline __attribute__((always_inline)) unsigned chains_inlined_1(unsigned p0, unsigned p1) {
  >   unsigned w0 = p1 % p0;
  >   unsigned w1 = p1 * w0;
  >   return w0 ^ w1;
  > }
  > static inline __attribute__((always_inline)) unsigned chains_inlined_4_1(unsigned p0, unsigned p1) {
  >   unsigned w0 = p1 * 9;
  >   unsigned w1 = p0 * w0;
  >   return w0 ^ w1;
  > }
  > static inline __attribute__((always_inline)) unsigned chains_inlined_4(unsigned p0, unsigned p1) {
  >   unsigned w0 = p1 * 11;
  >   unsigned w1 = p0 * w0;
  >   unsigned w2 = chains_inlined_4_1(w1, p1);
  >   return w0 ^ w1 ^ w2;
  > }
  > static inline __attribute__((always_inline)) unsigned chains_inlined_8(unsigned p0, unsigned p1) {
  >   unsigned w0 = p0 + p1;
  >   unsigned w1 = p1 * 7;
  >   return w0 ^ w1;
  > }
  > __attribute__((noinline)) unsigned chain_3(unsigned a0, unsigned a1, unsigned a2, unsigned a3) {
  >   unsigned v0 = a0 + a2;
  >   unsigned v1 = chains_inlined_1(a0, a2);
  >   unsigned v2 = a1 ^ a3;
  >   unsigned v3 = a3 + v1;
  >   unsigned v4 = chains_inlined_4(v1, a2);
  >   unsigned v5 = a3 * a3;
  >   unsigned v6 = v3 ^ a3;
  >   unsigned v7 = v5 ^ v6;
  >   unsigned v8 = chains_inlined_8(a1, a0);
  >   unsigned v9 = v0 << 1;
  >   chains_sink = (unsigned)v9;
  >   return (unsigned)v0 + (unsigned)v1 + (unsigned)v2 + (unsigned)v3 + (unsigned)v4 + (unsigned)v5 + (unsigned)v6 + (unsigned)v7 + (unsigned)v8 + (unsigned)v9;
  > }
  > int main(void) { return chain_3(1866, 119, 2510, 2731) == 0; }
  > SRC
  $ yrc -g -O1 -mabi=32 -EB -msoft-float -T sim.lds s.c -o s
  $ commands=(-ex 'set width 0' -ex 'break *chain_3' -ex 'target sim' -ex load -ex run)
  $ for i in $(seq 40); do commands+=(-ex 'bt 1' -ex 'x/i $pc' -ex stepi); done
  $ zox -nx -batch "${commands[@]}" s 2>&1 | sed -n '/^Breakpoint 1,/,$p' | grep -E '^(#0|=>)' |
  >   paste - - | grep 'sll.t3,a0,0x3' | sed 's/ (.*) at / at /; s/\t=> .*:\t/ /'
  #0  chains_inlined_8 at s.c:20 sll\tt3,a0,0x3 (esc)
