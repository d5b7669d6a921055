A call names the method it means: a qualified method call does not dispatch through the object's
table, a namespace's overloads are chosen among by the arguments, an lvalue binds to a `const T &`
parameter, and a reference is cast as the object it stands for.

  $ cat > calls.cc <<'END'
  > namespace geo {
  > struct Named { virtual const char *tag() const { return "rect"; } };
  > struct Shape { virtual int sides() const { return 0; } virtual ~Shape() {} };
  > struct Square : Shape, Named { int sides() const override { return 4; } const char *tag() const override { return "square"; } };
  > }
  > struct Account { long balance; virtual long interest(int y) { return balance * y; } };
  > struct Savings : Account { long interest(int y) override { return balance * y + 50; } };
  > struct Meter { virtual int read(int k) const { return k; } virtual int read(double k) const { return (int)k + 100; } };
  > struct Gauge : Meter { int read(int k) const override { return k + 7; } int read(double) const override { return 9; } };
  > namespace ns {
  > int twice(int x) { return 2 * x; }
  > double twice(double x) { return 2.5 * x; }
  > long twice(long x) { return x + 4; }
  > }
  > struct Table {
  >   int used;
  >   int data[4];
  >   int find(const int &key, int start) const { return key * 10 + start; }
  > };
  > int main() {
  >   geo::Square sq;
  >   geo::Shape *sp = &sq;
  >   Savings s; s.balance = 30;
  >   Account &ar = s;
  >   Table tab{3, {1, 2, 3, 4}};
  >   Gauge g; Meter &m = g;
  >   int r = sp->sides() + sq.tag()[0] + (int)s.interest(1) + ns::twice(3) + (int)ns::twice(3.0) + tab.find(tab.used, 0) + g.read(1) + m.read(2.5);
  >   return r + (int)ar.balance;
  > }
  > END
  $ yrc++ -g -T sim.lds calls.cc -o calls
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break 28' -ex run \
  >   -ex 'print sp->sides()' -ex 'print sp->geo::Shape::sides()' -ex 'print sq.geo::Named::tag()' \
  >   -ex 'print s.interest(1)' -ex 'print s.Account::interest(1)' -ex 'print ar.Account::interest(2)' \
  >   -ex 'whatis s.Account::interest(1)' -ex 'print s.Account::nothing(1)' \
  >   -ex 'print ns::twice(3)' -ex 'print ns::twice(3.0)' -ex 'print ns::twice(3L)' \
  >   -ex 'print tab.find(tab.used, 0)' -ex 'print dynamic_cast<Savings *>(&ar) == &s' \
  >   -ex 'print dynamic_cast<Savings &>(ar).balance' \
  >   -ex 'print g.Meter::read(3)' -ex 'print m.Meter::read(2.5)' -ex 'print g.read(2.5)' \
  >   -ex 'whatis g.Meter::read(3)' \
  >   calls 2>&1 | sed -n '/^\$1/,$p' | sed 's/0x[0-9a-f]*/ADDR/g'
  $1 = 4
  $2 = 0
  $3 = ADDR "rect"
  $4 = 80
  $5 = 30
  $6 = 60
  type = long
  There is no member named nothing.
  $7 = 6
  $8 = 7.5
  $9 = 7
  $10 = 30
  $11 = true
  $12 = 30
  $13 = 3
  $14 = 102
  $15 = 9
  type = int
