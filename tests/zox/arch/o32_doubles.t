The simulated processor has 64-bit floating-point registers (FR is set in its status register),
so under o32 a double fills one register, as it does under n32: in parameters (in a register
pair by the debugging information, in one register in fact), results, `$f0`, and calls from the
debugger, which leave the program's own later calls as they were.  A float call and then a double
call with the same bits each give their own answer.

  $ cat > fr.c <<'END'
  > int putchar(int);
  > __attribute__((noinline)) float k(float x) { return x + 1.0f; }
  > __attribute__((noinline)) double h(double x) { return x + 2.0; }
  > __attribute__((noinline)) double mul(double a, double b) { return a * b; }
  > int main(void) {
  >   double r = mul(2.5, 5.4);
  >   putchar('0' + (int)h(2.5));
  >   return (int)k(1.0f) + (int)r;
  > }
  > END
  $ session() {
  >   yrc -g -O1 -mabi=32 $1 -T sim.lds fr.c -o fr$1
  >   zox -nx -batch fr$1 -ex 'target sim' -ex load -ex 'break mul' -ex run -ex 'print a' -ex 'print b' \
  >     -ex finish -ex 'print $f0' -ex 'info registers f0' -ex delete -ex 'print k(0.0)' \
  >     -ex 'print h(0.0)' -ex 'print mul(1.5, 2)' -ex 'break h' -ex continue -ex 'print x' \
  >     -ex finish 2>&1 | grep '^\$\|^f0\|^Value\|^Breakpoint 2,'
  > }
  $ session -EB
  $1 = 2.5
  $2 = 5.4000000000000004
  Value returned is $3 = 13.5
  $4 = 13.5
  f0:  0x402b000000000000 flt: 0                 dbl: 13.5                    
  $5 = 1
  $6 = 2
  $7 = 3
  Breakpoint 2, h (x=2.5) at fr.c:3
  $8 = 2.5
  Value returned is $9 = 4.5

The same holds in the other byte order.

  $ session -EL > el.txt && session -EB | diff - el.txt
