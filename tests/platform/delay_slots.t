Optimised code fills its delay slots: the return takes the sum with it.

  $ printf 'int twice(int x) { return x + x; }\n' > twice.c
  $ yrc -O2 -c twice.c -o twice.o
  $ mnemonics twice.o | head -2
  jr ra
  sll v0,a0,0x1

A read of HI or LO in a delay slot is the last instruction before the branch's target, which may
lie in another function: products returned in the delay slot and multiplied again just after the
call, and a call whose delay slot reads LO into a callee that divides first.  Two instructions
lie between each read and the next write, in every ABI, byte order and level.

  $ cat > products.c <<'EOF'
  > __attribute__((noinline)) int product(int a, int b) { return a * b; }
  > __attribute__((noinline)) long long wide(long long a, long long b) { return a * b; }
  > __attribute__((noinline)) unsigned inverse(unsigned a) { return 1000000u / a; }
  > __attribute__((noinline)) long long winverse(long long a) { return 1000000 / a; }
  > int main(void) {
  >   volatile int six = 6;
  >   int p = product(six, 7);
  >   long long q = wide(p, p) * p;
  >   unsigned r = inverse((unsigned)p * six);
  >   long long s = winverse(q * six);
  >   return q == 74088 && r == 3968 && s == 2 ? 0 : 1;
  > }
  > EOF
  $ for abi in 32 n32 64; do
  >   for order in EB EL; do
  >     for level in -O0 -O1 -O2 -Os; do
  >       yrc -mabi=$abi -$order $level -T sim.lds products.c -o products
  >       simrun products || echo "-mabi=$abi -$order $level: $?"
  >     done
  >   done
  > done

Up to MIPS III the distance between a read and the next write is taken from the same block where
it has instructions to spare, and padded with nops only where it has none (here at the function's
entry too, where a caller's delay slot may have read LO); from MIPS IV and MIPS32 on the hardware
waits, and nothing is padded.

  $ printf 'int product3(int a, int b, int c) { return a * b * c; }\n' > product3.c
  $ for target in -mabi=32 '-mabi=32 -march=mips32' -mabi=n32 '-mabi=n32 -march=mips4' \
  >     '-mabi=64 -march=mips64'; do
  >   yrc $target -O2 -c product3.c -o product3.o
  >   mnemonics product3.o | sed '/^jr/{n;q}' | tr '\n' ';'; echo
  > done
  nop;nop;mult a1,a0;mflo at;nop;nop;mult at,a2;jr ra;mflo v0;
  mul at,a1,a0;jr ra;mul v0,at,a2;
  nop;nop;mult a1,a0;mflo at;nop;nop;mult at,a2;mflo at;jr ra;sll v0,at,0x0;
  mult a1,a0;mflo at;mult at,a2;mflo at;jr ra;sll v0,at,0x0;
  mul at,a1,a0;jr ra;mul v0,at,a2;

A move from the floating-point unit leaves its register unready for one instruction up to MIPS III,
and a move into it the same: none stays in the delay slot of a return or a call, whose next
instruction the compiler does not see.  Where the moves interlock, the slots keep them.

  $ cat > moves.c <<'EOF'
  > extern float scale(float);
  > int truncated(double a) { return (int)a; }
  > float chosen(int a, float b) { return a ? b : 0.0f; }
  > float scaled(int a) { return scale((float)a) + 1; }
  > EOF
  $ for abi in 32 n32; do
  >   yrc -mabi=$abi -O2 -c moves.c -o moves.o
  >   mnemonics moves.o | grep -A1 '^j' | grep -v '^j\|^--' | tr '\n' ';'; echo
  > done
  nop;nop;nop;cvt.s.w $f12,$f12;addiu sp,sp,24;
  sll v0,at,0x0;mov.s $f0,$f13;nop;cvt.s.w $f12,$f12;addiu sp,sp,16;
  $ yrc -mabi=32 -march=mips32 -O2 -c moves.c -o moves.o
  $ mnemonics moves.o | grep -A1 '^jr' | grep 'c1 '
  mfc1 v0,$f0
