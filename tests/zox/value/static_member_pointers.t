A static member that holds a pointer to a member applies to an object with `.*` and `->*` when
named with its class, as `x.*T::spm`; only `x.T::m` names a member of the object itself.

  $ cat > sp.cc <<'END'
  > struct T {
  >   int a, b;
  >   static int T::*spm;
  >   static int (T::*spg)(int) const;
  >   int get(int k) const { return a + k; }
  > };
  > int T::*T::spm = &T::b;
  > int (T::*T::spg)(int) const = &T::get;
  > int main() {
  >   T x{1, 2};
  >   T *px = &x;
  >   return x.*T::spm + (px->*T::spg)(1) - 4;
  > }
  > END
  $ yrc++ -g -T sim.lds sp.cc -o sp
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break 12' -ex run -ex 'print x.*T::spm' \
  >   -ex 'print px->*T::spm' -ex 'print x.*(T::spm)' -ex 'print (x.*T::spg)(5)' \
  >   -ex 'print (px->*T::spg)(6)' -ex 'print x.T::a' -ex 'print px->T::b' -ex 'print x.T::get(3)' \
  >   sp 2>&1 | sed -n '/^\$1/,$p'
  $1 = 2
  $2 = 2
  $3 = 2
  $4 = 6
  $5 = 7
  $6 = 1
  $7 = 2
  $8 = 4
