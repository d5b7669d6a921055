Inside a method, the names of the class and of its bases are types, not members of the object,
although their constructors are methods of those names.

  $ cat > cn.cc <<'END'
  > namespace shop {
  > struct Item { int price; Item(int p) : price(p) {} virtual int cost(int n) const { return price * n; } };
  > template <typename T> struct Crate : Item {
  >   T extra;
  >   Crate(T e) : Item(4), extra(e) {}
  >   int cost(int n) const override { return Item::cost(n) + int(extra); }
  > };
  > }
  > int main() {
  >   shop::Crate<short> c(3);
  >   return c.cost(2) - 11;
  > }
  > END
  $ yrc++ -g -T sim.lds cn.cc -o cn
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break cn.cc:6' -ex run \
  >   -ex 'print this->Item::cost(5)' -ex 'print sizeof(Item)' -ex 'whatis (Item *)this' \
  >   -ex 'print sizeof(Crate<short>)' -ex 'print price' -ex 'print extra' cn 2>&1 | sed -n '/^\$1/,$p'
  $1 = 20
  $2 = 8
  type = shop::Item *
  $3 = 12
  $4 = 4
  $5 = 3
