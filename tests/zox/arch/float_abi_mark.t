The floating-point ABI that an object is marked with (`.gnu_attribute 4`) decides where the
debugger finds and puts floating-point values.  A soft-float program keeps them in the integer
registers: `finish`, calls from the debugger and their arguments follow it in every ABI and byte
order, with nothing set by hand.

  $ cat > sf.c <<'END'
  > __attribute__((noinline)) double dret(double x) { return x + 0.5; }
  > __attribute__((noinline)) float fret(float x) { return x + 0.25f; }
  > __attribute__((noinline)) double two(int i, double x, float y) { return x * i + y; }
  > int main(void) {
  >   double d = dret(2.5);
  >   float f = fret(1.5f);
  >   return (int)(d + f + two(3, 1.25, 0.5f));
  > }
  > END
  $ marked() {
  >   yrc -g -O0 $1 -S sf.c -o - | grep -v '\.gnu_attribute' > sf.s
  >   { echo "	.gnu_attribute 4, $2"; cat sf.s; } > m.s
  >   yrc -g $1 -T sim.lds m.s -o $3 2> link.txt  # the linker's view of the mark is its own
  > }
  $ session() {
  >   zox -nx -batch $1 -ex 'target sim' -ex load -ex 'break dret' -ex 'break fret' \
  >     -ex 'break two' -ex run -ex finish -ex continue -ex finish -ex continue -ex finish \
  >     -ex delete -ex 'print dret(1.0)' -ex 'print fret(2.0)' -ex 'print two(2, 0.75, 0.25f)' \
  >     -ex 'show mipsfpu' 2>&1 | grep '^\$\|^Value\|^Breakpoint [0-9],\|^The MIPS\|^warning'
  > }
  $ yrc -g -O0 -mabi=32 -EB -msoft-float -T sim.lds sf.c -o soft
  $ session soft
  Breakpoint 1, dret (x=2.5) at sf.c:1
  Value returned is $1 = 3
  Breakpoint 2, fret (x=1.5) at sf.c:2
  Value returned is $2 = 1.75
  Breakpoint 3, two (i=3, x=1.25, y=0.5) at sf.c:3
  Value returned is $3 = 4.25
  $4 = 1.5
  $5 = 2.25
  $6 = 1.75
  The MIPS floating-point coprocessor is set automatically (currently absent (none))
  $ for variant in "-mabi=32 -EL" "-mabi=n32 -EB" "-mabi=n32 -EL" "-mabi=64 -EB" "-mabi=64 -EL"; do
  >   yrc -g -O0 $variant -msoft-float -T sim.lds sf.c -o other
  >   session other | diff - <(session soft) || echo "$variant"
  > done

The marks of later hard-float forms (64-bit registers, registers of either width) are hard float
with double precision.  (The compiler writes its own mark; it is replaced here.)

  $ marked "-mabi=32 -EL" 5 fpxx
  $ session fpxx | tail -4
  $4 = 1.5
  $5 = 2.25
  $6 = 1.75
  The MIPS floating-point coprocessor is set automatically (currently double-precision)

A mark the debugger does not know is taken as no unit, which it says once for each mark, however
often a file with it is read; another file with another unknown mark is told of in turn.

  $ marked "-mabi=32 -EL -msoft-float" 9 odd
  $ marked "-mabi=32 -EL -msoft-float" 12 odder
  $ zox -nx -batch odd -ex 'show mipsfpu' -ex 'file odd' -ex 'show mipsfpu' -ex 'file odder' \
  >   -ex 'file odd' -ex 'file odder' -ex 'show mipsfpu' 2>&1 | grep .
  warning: unknown floating-point ABI 9 in "*/odd"; assuming no floating-point unit (glob)
  The MIPS floating-point coprocessor is set automatically (currently absent (none))
  The MIPS floating-point coprocessor is set automatically (currently absent (none))
  warning: unknown floating-point ABI 12 in "*/odder"; assuming no floating-point unit (glob)
  The MIPS floating-point coprocessor is set automatically (currently absent (none))

Without a unit, n32 and n64 return a structure of one or two floating-point members in v0 and
v1, each member where it would be in memory, and one of a 16-byte member in v0 and a0.

  $ cat > sr.c <<'END'
  > struct dd { double a, b; };
  > struct ff { float a, b; };
  > struct l1 { long double a; };
  > __attribute__((noinline)) struct dd mk(double x) { struct dd r = {x, x * 2}; return r; }
  > __attribute__((noinline)) struct ff mkf(float x) { struct ff r = {x, x * 3}; return r; }
  > __attribute__((noinline)) struct l1 mkl(long double x) { struct l1 r = {x / 4}; return r; }
  > int main(void) { return (int)(mk(1.5).b + mkf(0.5f).b + mkl(10).a); }
  > END
  $ results() {
  >   yrc -g -O0 $1 -msoft-float -T sim.lds sr.c -o sr
  >   zox -nx -batch sr -ex 'target sim' -ex load -ex 'break mk' -ex 'break mkf' -ex 'break mkl' \
  >     -ex run -ex finish -ex continue -ex finish -ex continue -ex finish -ex delete \
  >     -ex 'print mk(2.5)' -ex 'print mkf(1.5)' -ex 'print mkl(1)' 2>&1 | grep '^\$\|^Value'
  > }
  $ results "-mabi=64 -EB" | tee n64.txt
  Value returned is $1 = {a = 1.5, b = 3}
  Value returned is $2 = {a = 0.5, b = 1.5}
  Value returned is $3 = {a = 2.5}
  $4 = {a = 2.5, b = 5}
  $5 = {a = 1.5, b = 4.5}
  $6 = {a = 0.25}
  $ for variant in "-mabi=64 -EL" "-mabi=n32 -EB" "-mabi=n32 -EL"; do
  >   results "$variant" | cmp -s - n64.txt || echo "$variant differs"
  > done
