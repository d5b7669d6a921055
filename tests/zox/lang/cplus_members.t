A class in a namespace shows its constructors without a return type, a pointer to a member
function shows the function it points to, and a function template is named without its return
type, in every ABI.

  $ cat > geo.cc <<'END'
  > namespace geo {
  > struct Shape {
  >   enum Kind { square, round };
  >   Kind kind;
  >   Shape(Kind k) : kind(k) {}
  >   virtual int sides() const { return 0; }
  > };
  > template <typename T> struct box { T value; box(T v) : value(v) {} };
  > }
  > struct Account {
  >   long balance;
  >   void deposit(long n) { balance += n; }
  > };
  > template <typename T> T twice(T v) { return 2 * v; }
  > int main() {
  >   geo::Shape s(geo::Shape::round);
  >   geo::box<int> b(4);
  >   Account a{10};
  >   void (Account::*pdep)(long) = &Account::deposit;
  >   (a.*pdep)(5);
  >   return s.sides() + b.value + twice(3);
  > }
  > END
  $ for abi in 32 n32 64; do
  >   yrc++ -mabi=$abi -g -T sim.lds geo.cc -o geo
  >   zox -nx -batch -ex 'target sim' -ex load -ex 'break 21' -ex run -ex 'print pdep' \
  >     -ex 'ptype geo::Shape' -ex 'ptype b' -ex 'info functions twice' -ex "break 'twice<int>'" \
  >     geo 2>&1 | sed -n '/^\$1/,$p' | sed 's/0x[0-9a-f]*/ADDR/g' > $abi.out
  > done
  $ cmp 32.out n32.out && cmp 32.out 64.out && cat n32.out
  $1 = ADDR <Account::deposit(long)>
  type = class geo::Shape {
    public:
      geo::Shape::Kind kind;
  
      Shape(geo::Shape::Kind);
      virtual int sides() const;
  }
  type = class geo::box<int> {
    public:
      int value;
  
      box(int);
  }
  All functions matching regular expression "twice":
  
  File geo.cc:
  int twice<int>(int);
  Breakpoint 2 at ADDR: file geo.cc, line 14.
