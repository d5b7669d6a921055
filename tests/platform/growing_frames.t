A function that makes a variable-length array moves $sp below its frame while it runs and reaches
the frame through $fp.  Its parameters and locals are read where they lie in the frame, past the
allocation too, in every ABI, byte order and level; at -O0 each is in its home there.

  $ cat > vla.c <<'SRC'
  > volatile int n = 3;
  > __attribute__((noinline)) void use(char *p) { p[0]++; }
  > __attribute__((noinline)) int f(int a, int b) {
  >   char buf[n + 40];
  >   buf[0] = 1;
  >   use(buf);
  >   return a + b + buf[0];
  > }
  > int main(void) { return f(11, 22) == 35 ? 0 : 1; }
  > SRC
  $ one_line() {
  >   grep -v '^[0-9]\|^Run till' |
  >     sed 's/0x[0-9a-f]* in //; s/0x[0-9a-f]\{8,\}/ADDRESS/g' | tr '\n' ' ' | sed 's/ $//'
  >   echo
  > }
  $ show() {
  >   yrc -g "$@" -T sim.lds vla.c -o vla || return
  >   zox -nx -batch vla -ex 'target sim' -ex load -ex 'break 6' -ex run -ex 'print a' \
  >     -ex 'info args' -ex 'info locals' -ex bt -ex finish 2>&1 |
  >     sed -n '/^Breakpoint 1,/,$p' | one_line
  > }
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O0 -O1 -O2 -Os; do show -mabi=$abi $order $level; done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 Breakpoint 1, f (a=11, b=22) at vla.c:6 $1 = 11 a = 11 b = 22 __vla_expr0 = 43 buf = ADDRESS #0  f (a=11, b=22) at vla.c:6 #1  main () at vla.c:9 Value returned is $2 = 35
  6 Breakpoint 1, f (a=11, b=22) at vla.c:6 $1 = 11 a = 11 b = 22 __vla_expr0 = <value optimized out> buf = ADDRESS #0  f (a=11, b=22) at vla.c:6 #1  main () at vla.c:9 Value returned is $2 = 35
  12 Breakpoint 1, f (a=11, b=22) at vla.c:6 $1 = 11 a = 11 b = 22 buf = ADDRESS #0  f (a=11, b=22) at vla.c:6 #1  main () at vla.c:9 Value returned is $2 = 35

The same holds with several arrays, in a loop and in nested blocks, with alloca, and with
parameters of every kind: a long long, a double, a long double, a structure by value, `...`.
`finish` out of such a frame and through it from a call it makes gives the function's result,
`up` from that call shows its parameters, and the debugger calls a function from inside it and
sets a parameter there.

  $ cat > family.c <<'SRC'
  > #include <stdarg.h>
  > volatile int n = 3;
  > volatile long long sink;
  > struct pair { int x; double y; };
  > __attribute__((noinline)) void touch(volatile char *p) { p[0]++; }
  > __attribute__((noinline)) int twice(int v) { return 2 * v; }
  > __attribute__((noinline)) long long wide(long long a, double d, long double q, struct pair s) {
  >   long long r = 0;
  >   for (int i = 0; i < 2; i++) {
  >     volatile char room[n + i];
  >     room[0] = 0;
  >     {
  >       volatile char more[n + 2 * i + 1];
  >       more[0] = 0;
  >       touch(room);
  >       touch(more);
  >       r += a + (long long)d + (long long)q + s.x + (long long)s.y + room[0] + more[0];
  >     }
  >   }
  >   return r;
  > }
  > __attribute__((noinline)) int dotted(int count, ...) {
  >   va_list ap;
  >   va_start(ap, count);
  >   volatile char *room = __builtin_alloca(n + count);
  >   room[0] = 0;
  >   touch(room);
  >   int total = room[0];
  >   for (int i = 0; i < count; i++) total += va_arg(ap, int);
  >   va_end(ap);
  >   return total;
  > }
  > int main(void) {
  >   struct pair s = {5, 6.5};
  >   sink = wide(0x100000002LL, 2.5, 3.25L, s);
  >   sink += dotted(3, 10, 20, 30);
  >   return 0;
  > }
  > SRC
  $ run() {
  >   zox -nx -batch family -ex 'set width 0' -ex 'target sim' -ex load "$@" 2>&1 |
  >     sed -n '/^Temporary breakpoint 1,/,$p' | one_line
  > }
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O0 -O1 -O2 -Os; do
  >       yrc -g -mabi=$abi $order $level -T sim.lds family.c -o family
  >       run -ex 'tbreak 16' -ex run -ex 'info args' -ex finish
  >       run -ex 'tbreak touch' -ex run -ex up -ex 'info args' -ex finish
  >       run -ex 'tbreak 28' -ex run -ex 'info args' -ex 'print twice(count)' \
  >         -ex 'set var count = 7' -ex 'print count' -ex 'set var count = 3' -ex finish
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 Temporary breakpoint 1, dotted (count=3) at family.c:28 count = 3 $1 = 6 $2 = 7 Value returned is $3 = 61
  18 Temporary breakpoint 1, dotted (count=3) at family.c:29 count = 3 $1 = 6 $2 = 7 Value returned is $3 = 61
  6 Temporary breakpoint 1, touch (p=ADDRESS "") at family.c:5 #1  wide (a=4294967298, d=2.5, q=3.25, s=...) at family.c:15 a = 4294967298 d = 2.5 q = 3.25 s = {x = 5, y = 6.5} Value returned is $1 = 8589934632
  4 Temporary breakpoint 1, touch (p=ADDRESS "") at family.c:5 #1  wide (a=4294967298, d=2.5, q=3.25, s=<value optimized out>) at family.c:15 a = 4294967298 d = 2.5 q = 3.25 s = <value optimized out> Value returned is $1 = 8589934632
  2 Temporary breakpoint 1, touch (p=ADDRESS "") at family.c:5 #1  wide (a=4294967298, d=<value optimized out>, q=3.25, s=<value optimized out>) at family.c:15 a = 4294967298 d = <value optimized out> q = 3.25 s = <value optimized out> Value returned is $1 = 8589934632
  4 Temporary breakpoint 1, touch (p=ADDRESS "") at family.c:5 #1  wide (a=<value optimized out>, d=<value optimized out>, q=3.25, s=<value optimized out>) at family.c:15 a = <value optimized out> d = <value optimized out> q = 3.25 s = <value optimized out> Value returned is $1 = 8589934632
  8 Temporary breakpoint 1, touch (p=ADDRESS "") at family.c:5 #1  wide (a=<value optimized out>, d=<value optimized out>, q=<value optimized out>, s=<value optimized out>) at family.c:15 a = <value optimized out> d = <value optimized out> q = <value optimized out> s = <value optimized out> Value returned is $1 = 8589934632
  6 Temporary breakpoint 1, wide (a=4294967298, d=2.5, q=3.25, s=...) at family.c:16 a = 4294967298 d = 2.5 q = 3.25 s = {x = 5, y = 6.5} Value returned is $1 = 8589934632
  4 Temporary breakpoint 1, wide (a=4294967298, d=2.5, q=3.25, s=<value optimized out>) at family.c:16 a = 4294967298 d = 2.5 q = 3.25 s = <value optimized out> Value returned is $1 = 8589934632
  2 Temporary breakpoint 1, wide (a=4294967298, d=<value optimized out>, q=3.25, s=<value optimized out>) at family.c:16 a = 4294967298 d = <value optimized out> q = 3.25 s = <value optimized out> Value returned is $1 = 8589934632
  4 Temporary breakpoint 1, wide (a=<value optimized out>, d=<value optimized out>, q=3.25, s=<value optimized out>) at family.c:16 a = <value optimized out> d = <value optimized out> q = 3.25 s = <value optimized out> Value returned is $1 = 8589934632
  8 Temporary breakpoint 1, wide (a=<value optimized out>, d=<value optimized out>, q=<value optimized out>, s=<value optimized out>) at family.c:16 a = <value optimized out> d = <value optimized out> q = <value optimized out> s = <value optimized out> Value returned is $1 = 8589934632

A C++ member function that calls alloca is read the same way.

  $ cat > member.cpp <<'SRC'
  > volatile int n = 3;
  > struct box {
  >   int base;
  >   __attribute__((noinline)) int grow(int a, long long b) {
  >     char *room = (char *)__builtin_alloca(n + a);
  >     room[0] = 1;
  >     keep(room);
  >     return base + a + (int)b + room[0];
  >   }
  >   __attribute__((noinline)) static void keep(char *p) { p[0]++; }
  > };
  > int main() { box x{4}; return x.grow(11, 22) == 39 ? 0 : 1; }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O0 -O1 -O2 -Os; do
  >       yrc++ -g -mabi=$abi $order $level -T sim.lds member.cpp -o member
  >       zox -nx -batch member -ex 'target sim' -ex load -ex 'break 8' -ex run -ex 'info args' \
  >         -ex 'print base' 2>&1 | grep '^[a-z$]' | sed 's/0x[0-9a-f]*/ADDRESS/' | tr '\n' ' ' |
  >         sed 's/ $//'
  >       echo
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  18 this = ADDRESS a = 11 b = 22 $1 = 4
  6 this = ADDRESS a = 11 b = <value optimized out> $1 = 4

With more parameters than registers can keep, the code spills some through $fp: a 4-byte value
that it stores as an 8-byte word lies in the word's second half on a big-endian target.

  $ cat > spilled.c <<'SRC'
  > volatile int n = 3;
  > volatile int sink;
  > __attribute__((noinline)) void use(char *p) { p[0]++; }
  > __attribute__((noinline)) int f(int a, int b, int c, int d, int e, int g, int h, int i, int j) {
  >   char buf[n + 40];
  >   buf[0] = 1;
  >   use(buf);
  >   sink = buf[0];
  >   return a + b + c + d + e + g + h + i + j + buf[0];
  > }
  > int main(void) { return f(1, 2, 3, 4, 5, 6, 7, 8, 9) == 46 ? 0 : 1; }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g -mabi=$abi $order $level -T sim.lds spilled.c -o spilled
  >       zox -nx -batch spilled -ex 'target sim' -ex load -ex 'break f' -ex run -ex 'info args' \
  >         2>&1 | grep '^[a-z] = ' | tr '\n' ' ' | sed 's/ $//'
  >       echo
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 a = 1 b = 2 c = 3 d = 4 e = 5 g = 6 h = 7 i = 8 j = 9
  12 a = 1 b = 2 c = 3 d = 4 e = 5 g = 6 h = 7 i = 8 j = <value optimized out>
