The compiler is asked for DWARF 3, which has no way to say that an expression computes a value
rather than an address.  A value that the compiler computes (a global shrunk to a flag, a
parameter's value at entry) is left without a location, so that the debugger says it was not
kept instead of reading memory at the value; no expression holds an operation beyond DWARF 3,
in the run time or in the program.

  $ cat > c.c <<'END'
  > static int g = 7;
  > int putchar(int);
  > void set(int x) { if (x) g = 9; }
  > int main(void) { set(3); putchar(g); return putchar(g + 1); }
  > END
  $ yrc -g -O2 -T sim.lds c.c -o c
  $ zox -nx -batch c -ex 'target sim' -ex load -ex 'break putchar' -ex run -ex bt -ex up \
  >   -ex 'print g' -ex 'info address g' 2>&1 | sed -n '/^#0/,$p' | grep -v '^    at ' |
  >   sed 's| at /.*/libyrc/.*$||'
  #0  putchar (character=9)
  #1  0x80010140 in main () at c.c:4
  #1  0x80010140 in main () at c.c:4
  4\tint main(void) { set(3); putchar(g); return putchar(g + 1); } (esc)
  $1 = <value optimized out>
  Symbol "g" is optimized out.
  $ beyond() { kodrim --dwarf=info,loc "$1" 2>/dev/null | grep -c 'Unknown location op\|DW_OP_stack_value\|DW_OP_implicit\|entry_value' || true; }
  $ beyond c
  0
  $ for abi in 32 n32 64; do yrc -g -O2 -mabi=$abi -T sim.lds c.c -o c$abi && beyond c$abi; done
  0
  0
  0

Under -combine every unit is judged, not only the first.

  $ printf 'void use(int x) {}\nvoid f(int);\nint main(void) { f(1); return 0; }\n' > m.c
  $ cat > k.c <<'END'
  > extern void use(int);
  > void f(int a) { int k = a * 4 + 1; use(k); use(0); k = 7; use(k); }
  > END
  $ for abi in 32 n32 64; do yrc -g -O2 -mabi=$abi -combine -T sim.lds m.c k.c -o mk && beyond mk; done
  0
  0
  0

A piece that names a place is kept beside one that computes: here only the second member of `p`
is kept, in memory, after eight bytes that nothing describes.

  $ cat > p.c <<'END'
  > struct w { long long a; int b; };
  > static struct w p = {1, 2};
  > int main(void) { p.b++; return p.b; }
  > END
  $ yrc -g -O2 -T sim.lds p.c -o p
  $ kodrim --dwarf=info p 2>/dev/null | grep -o '(DW_OP_piece: 8; DW_OP_addr: [0-9a-f]*; DW_OP_piece: 4)' | sed 's/addr: [0-9a-f]*/addr: X/'
  (DW_OP_piece: 8; DW_OP_addr: X; DW_OP_piece: 4)
  $ zox -nx -batch p -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'print p' -ex 'print p.b' 2>&1 | grep '^\$'
  $1 = <value optimized out>
  $2 = 2

On a big-endian target the compiler lists the two registers of a long long that it split least
significant first; the pieces are put in the order of the value's bytes, so the value reads as
the program holds it.

  $ cat > ll.c <<'END'
  > int putchar(int);
  > __attribute__((noinline)) long long f(long long x) { putchar((int)x); return x + 1; }
  > int main(void) { return (int)f(0x1122334455667788LL); }
  > END
  $ for level in -O0 -O1; do
  >   yrc -g $level -mabi=32 -EB -T sim.lds ll.c -o ll
  >   zox -nx -batch ll -ex 'target sim' -ex load -ex 'break f' -ex run -ex 'print/x x' 2>&1 | tail -1
  > done
  $1 = 0x1122334455667788
  $1 = 0x1122334455667788

A structure passed on the stack is read a slot at a time, and the compiler describes a member
that fills the low part of a slot by the slot's address.  On a big-endian target that part lies
at the slot's end, where the member is read.

  $ cat > st.c <<'END'
  > struct s { char c; unsigned u; int i; };
  > long sink;
  > __attribute__((noinline)) long f(long a, long b, long c, long d, long e, long g, long h,
  >                                  long k, struct s p) {
  >   sink = p.c;
  >   return a + b + c + d + e + g + h + k + p.u;
  > }
  > struct s v = {3, 0x4b5320d4, 7};
  > int main(void) { return (int)f(1, 2, 3, 4, 5, 6, 7, 8, v); }
  > END
  $ yrc -g -O1 -mabi=64 -EB -T sim.lds st.c -o st
  $ zox -nx -batch st -ex 'target sim' -ex load -ex 'break f' -ex run -ex 'print/x p.u' 2>&1 | tail -1
  $1 = 0x4b5320d4

A constant is written as the bytes of its number, in which any byte may be a '#': that one is
data, not the start of the compiler's comment (4480 is the bytes 0x80 0x23).

  $ printf 'int putchar(int);\nint main(void) { int k = 4480; putchar(k); return putchar(k + 1); }\n' > hash.c
  $ yrc -g -O2 -T sim.lds hash.c -o hash
  $ zox -nx -batch hash -ex 'target sim' -ex load -ex 'break putchar' -ex run -ex up \
  >   -ex 'print k' 2>&1 | tail -1
  $1 = 4480

A location too long for one byte to count (an array whose elements the compiler keeps in stack
words of their own, described element by element) is held in a block with a two-byte length,
and is judged and kept like any other.

  $ { printf 'int g, *h;\nvoid f(int k) {\n  int x = k;\n  if (k) {\n    int *volatile a[80] = {'
  >   for i in $(seq 26); do printf '&x, &g, 0, '; done
  >   printf '&x, &g};\n    a[7] = h;\n  }\n}\n'; } > long.c
  $ for target in '32 -EB' '32 -EB -msoft-float' '32 -EL' 'n32' '64'; do
  >   yrc -g -O2 -mabi=$target -c long.c -o long.o &&
  >   kodrim --dwarf=info long.o 2>/dev/null | grep -o 'DW_AT_location *: [0-9]* byte block: 91 [0-9a-f]* [0-9a-f]* 93 [48]'
  > done
  DW_AT_location    : 385 byte block: 91 c0 2 93 4
  DW_AT_location    : 385 byte block: 91 c0 2 93 4
  DW_AT_location    : 385 byte block: 91 c0 2 93 4
  DW_AT_location    : 387 byte block: 91 c8 2 93 4
  DW_AT_location    : 393 byte block: 91 80 5 93 8
