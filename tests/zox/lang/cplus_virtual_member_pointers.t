A pointer to a virtual member function shows the method of its table slot, also when the class
declares its destructor before the method that occupies slot 0 (the compiler gives a destructor,
which never is the target of a member pointer, that slot number too).

  $ cat > dt.cc <<'END'
  > struct B { virtual int f() const { return 1; } virtual ~B() {} virtual int g() const { return 3; } };
  > struct D : B { ~D() override {} int f() const override { return 2; } };
  > int main() {
  >   D d;
  >   int (D::*pf)() const = &D::f;
  >   int (D::*pg)() const = &D::g;
  >   return (d.*pf)() + (d.*pg)() - 5;
  > }
  > END
  $ for abi in 32 n32 64; do
  >   yrc++ -mabi=$abi -g -T sim.lds dt.cc -o dt
  >   zox -nx -batch -ex 'target sim' -ex load -ex 'break 7' -ex run -ex 'print pf' -ex 'print pg' \
  >     -ex 'print &D::f' -ex 'print &B::f' -ex 'print (d.*pf)()' -ex 'print (d.*(&D::g))()' dt 2>&1 |
  >     sed -n '/^\$1/,$p' > $abi.out
  > done
  $ cmp 32.out n32.out && cmp 32.out 64.out && cat 32.out
  $1 = &virtual D::f() const
  $2 = &virtual B::g() const
  $3 = &virtual D::f() const
  $4 = &virtual B::f() const
  $5 = 2
  $6 = 3
