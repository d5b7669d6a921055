The stub transfers every register with 64 bits, as the simulated processor holds them, so doubles
in floating-point registers, floats and `long long` results read through it as on the simulator
itself, in every ABI and byte order: parameters, `finish`, `$f0` and `$f12`, `info float` and
calls from the debugger.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > fr.c <<'EOF'
  > __attribute__((noinline)) float k(float x) { return x + 1.0f; }
  > __attribute__((noinline)) double h(double x) { return x + 2.0; }
  > __attribute__((noinline)) long long q(long long x) { return x * 3 + 0x100000001LL; }
  > int main(void) { return (int)h(2.5) + (int)k(1.5f) + (int)q(0x123456789LL); }
  > EOF
  $ session() {
  >   zox -nx -batch "$@" -ex 'break h' -ex 'break k' -ex 'break q' -ex continue -ex 'print $f12' \
  >     -ex finish -ex 'print $f0' -ex 'info float' -ex continue -ex 'print $f12' -ex finish \
  >     -ex continue -ex finish -ex delete -ex 'print h(2.5)' -ex 'print k(2.5)' -ex 'print q(5)' \
  >     -ex 'info registers f0' 2>&1 | grep -E '^(\$|Value|f[0-9]|Breakpoint [0-9],)'
  > }
  $ compare() {
  >   yrc -g -O1 $1 $2 -T sim.lds fr.c -o fr
  >   session fr -ex 'target sim' -ex load -ex 'break main' -ex run > sim.out
  >   session fr -ex 'target remote | stub fr' -ex 'break main' -ex continue > stub.out
  >   diff sim.out stub.out && grep -v '^f[1-9]' stub.out
  > }
  $ compare -mabi=32 -EB
  Breakpoint 1, main () at fr.c:4
  Breakpoint 2, h (x=2.5) at fr.c:2
  $1 = 2.5
  Value returned is $2 = 4.5
  $3 = 4.5
  f0:  0x4012000000000000 flt: 0                 dbl: 4.5                     
  Breakpoint 3, k (x=1.5) at fr.c:1
  $4 = -1.1888973568600808e+148
  Value returned is $5 = 2.5
  Breakpoint 4, q (x=4886718345) at fr.c:3
  Value returned is $6 = 18955122332
  $7 = 4.5
  $8 = 3.5
  $9 = 4294967312
  f0:  0xdeadc0de00000002 flt: 2.80259693e-45    dbl: -1.188897205026379e+148 

The same holds little-endian and under n32 and n64.

  $ for options in '-mabi=32 -EL' '-mabi=n32 -EB' '-mabi=n32 -EL' '-mabi=64 -EB' '-mabi=64 -EL'; do
  >   compare $options | grep -c '^Value returned'
  > done
  3
  3
  3
  3
  3
