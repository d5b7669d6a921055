A pointer to a data member shows the member it designates, also where the member lies in a
base after one that has a virtual base of its own (that base's type is longer than its part of
the class), and where a class's virtual base is listed before the base that holds the member.

  $ cat > dm.cc <<'END'
  > struct A { int x1, x2, x3; };
  > struct B { int y; int z; };
  > struct L : virtual A { int l; };
  > struct R { int r; };
  > struct D : L, R { int d; };
  > struct W : virtual A, B { int w; };
  > int main() {
  >   int D::*pr = &D::r;
  >   int D::*pl = &D::l;
  >   int D::*pd = &D::d;
  >   int W::*pz = &W::z;
  >   D d{};
  >   W w{};
  >   return d.*pr + d.*pl + d.*pd + w.*pz;
  > }
  > END
  $ for abi in 32 64; do
  >   yrc++ -mabi=$abi -g -T sim.lds dm.cc -o dm
  >   zox -nx -batch -ex 'target sim' -ex load -ex 'break 14' -ex run -ex 'print pr' \
  >     -ex 'print pl' -ex 'print pd' -ex 'print pz' -ex 'print/d pr' dm 2>&1 |
  >     sed -n '/^\$1/,$p' > $abi.out
  > done
  $ cat 32.out
  $1 = &R::r
  $2 = &L::l
  $3 = &D::d
  $4 = &B::z
  $5 = 8
  $ head -4 32.out > 32.names; head -4 64.out > 64.names; cmp 32.names 64.names; sed -n 5p 64.out
  $5 = 12
