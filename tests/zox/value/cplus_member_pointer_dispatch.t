A pointer to a virtual method calls the object's override, also where it is made on the spot by
`&T::m` and applied with `.*` or `->*`; only the qualified call `x.T::m()` calls T's own method.

  $ cat > vd.cc <<'END'
  > struct Base { int id; virtual int weight() const { return id; } };
  > struct Left : virtual Base { int l; int weight() const override { return l + 1; } };
  > struct Both : Left { int b; int weight() const override { return b; } };
  > int main() {
  >   Both both;
  >   both.id = 3; both.l = 20; both.b = 2000;
  >   Left *left = &both;
  >   int (Left::*pw)() const = &Left::weight;
  >   return (both.*pw)() + left->weight() - 4000;
  > }
  > END
  $ yrc++ -g -T sim.lds vd.cc -o vd
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break 9' -ex run \
  >   -ex 'print (both.*(&Left::weight))()' -ex 'print (left->*(&Left::weight))()' \
  >   -ex 'print (both.*pw)()' -ex 'print both.Left::weight()' -ex 'print left->Left::weight()' \
  >   -ex 'print left->Base::weight()' -ex 'print both.Left::l' -ex 'print left->Base::id' \
  >   -ex 'whatis both.Left::weight()' vd 2>&1 | sed -n '/^\$1/,$p'
  $1 = 2000
  $2 = 2000
  $3 = 2000
  $4 = 21
  $5 = 21
  $6 = 3
  $7 = 20
  $8 = 3
  type = int
