Arguments of calls from the debugger are placed as the program's own calls place them.  Under o32
a structure is aligned as its type is, so one that holds a double or a long long after an int
starts an even register, and a double after a float (which takes the first integer slot too)
starts the third; under n32 and n64 an argument of four bytes or less on the stack fills its
eight-byte slot, extended as in a register, since the callee loads the whole slot.

  $ cat > sd.c <<'END'
  > struct sd { int i; double d; };
  > struct sl { short h; long long l; };
  > struct sd g = {7, 2.75};
  > struct sl gl = {3, 0x100000005LL};
  > __attribute__((noinline)) int f(int a, struct sd s) { return a + s.i + (int)(s.d * 4); }
  > __attribute__((noinline)) int fl(int a, struct sl s) { return a + s.h + (int)(s.l >> 32) + (int)s.l; }
  > __attribute__((noinline)) long long w(long a1, long a2, long a3, long a4, long a5, long a6,
  >                                       long a7, long a8, int i) { return i; }
  > __attribute__((noinline)) long long wu(long a1, long a2, long a3, long a4, long a5, long a6,
  >                                        long a7, long a8, unsigned u, short s) { return (long long)u + s; }
  > __attribute__((noinline)) double fd(float a, double b, int c, short d) { return a + b * 2 + c * 4 + d * 8; }
  > int main(void) {
  >   return f(1, g) + fl(2, gl) + (int)w(1, 2, 3, 4, 5, 6, 7, 8, -5) +
  >          (int)wu(1, 2, 3, 4, 5, 6, 7, 8, 0x80000000u, -3) + (int)fd(0.5f, 1.25, -3, 100);
  > }
  > END
  $ for abi in 32 n32 64; do for order in -EB -EL; do
  >   yrc -g -O1 -mabi=$abi $order -T sim.lds sd.c -o sd
  >   echo $abi $order: $(zox -nx -batch sd -ex 'target sim' -ex load -ex 'break main' -ex run \
  >     -ex 'print f(1, g)' -ex 'print fl(2, gl)' -ex 'print w(1, 2, 3, 4, 5, 6, 7, 8, -5)' \
  >     -ex 'print wu(1, 2, 3, 4, 5, 6, 7, 8, 0x80000000u, -3)' -ex 'print fd(0.5, 1.25, -3, 100)' \
  >     2>&1 | grep '^\$')
  > done; done
  32 -EB: $1 = 19 $2 = 11 $3 = -5 $4 = 2147483645 $5 = 791
  32 -EL: $1 = 19 $2 = 11 $3 = -5 $4 = 2147483645 $5 = 791
  n32 -EB: $1 = 19 $2 = 11 $3 = -5 $4 = 2147483645 $5 = 791
  n32 -EL: $1 = 19 $2 = 11 $3 = -5 $4 = 2147483645 $5 = 791
  64 -EB: $1 = 19 $2 = 11 $3 = -5 $4 = 2147483645 $5 = 791
  64 -EL: $1 = 19 $2 = 11 $3 = -5 $4 = 2147483645 $5 = 791
