Up to MIPS III a move to or from the floating-point unit that the compiler put in the delay slot
of a call runs before the call instead.  Its register holds the old value at the move and the new
one from the call on: stepping each instruction of f and fd shows a as itself up to the move and
no other value from the call on, in f's frame and in the frame above the callee.

  $ cat > s.c <<'SRC'
  > union u { int i; float f; };
  > union ud { long long i; double f; };
  > int count;
  > __attribute__((noinline)) float g(float x) { return x + 1; }
  > __attribute__((noinline)) double gd(double x) { return x + 1; }
  > __attribute__((noinline)) float f(float a, int bits) {
  >   union u v;
  >   v.i = bits;
  >   count = (int)a;
  >   return g(v.f);
  > }
  > __attribute__((noinline)) double fd(double a, long long bits) {
  >   union ud v;
  >   v.i = bits;
  >   count += (int)a;
  >   return gd(v.f);
  > }
  > int main(void) {
  >   return f(2.5f, 0x40400000) == 4.0f && fd(2.5, 0x4008000000000000ll) == 4.0 && count == 4 ? 0 : 1;
  > }
  > SRC
  $ steps() {
  >   local commands=(-ex "break $1" -ex 'target sim' -ex load -ex run)
  >   for i in $(seq 14); do commands+=(-ex stepi -ex 'print a == 2.5' -ex up -ex 'print a == 2.5' -ex down); done
  >   zox -nx -batch "${commands[@]}" s 2>&1 | sed -n '/^Breakpoint 1,/,$p' |
  >     grep '^\$\|optimized out$' | sed 's/^\$[0-9]* = //' | sort -u | tr '\n' ';'
  >   echo
  > }
  $ for abi in 32 n32; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g $level -mabi=$abi $order -T sim.lds s.c -o s && simrun s && echo "f $(steps f) fd $(steps fd)"
  >     done
  >   done
  > done | sort | uniq -c
       12 f 1;value has been optimized out; fd 1;value has been optimized out;
