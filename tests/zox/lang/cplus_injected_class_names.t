Inside a member function the class's own name is the class, as it is from outside, although the
constructors are functions of that name in the class's scope. Every ABI, either byte order, with and
without optimisation.

  $ cat > rect.cc <<'EOF'
  > struct Rect { double w, h; Rect(double a, double b) : w(a), h(b) {} double area() const; };
  > __attribute__((noinline)) double Rect::area() const { return w * h; }
  > int main() { Rect r(2, 3); return r.area() == 6 ? 0 : 1; }
  > EOF
  $ for abi in 32 n32 64; do for order in -EB -EL; do for level in -O0 -O2; do
  >   yrc++ -mabi=$abi $order $level -g -T sim.lds rect.cc -o rect
  >   zox -nx -batch -ex 'target sim' -ex load -ex 'break Rect::area' -ex run -ex 'ptype Rect' \
  >     -ex 'whatis Rect' -ex 'print sizeof(Rect)' -ex 'whatis (Rect *)this' \
  >     -ex 'print *(Rect *)this' -ex 'print sizeof(Rect::w)' rect 2>&1 |
  >     sed -n '/^type/,$p' > $abi$order$level.out
  > done; done; done
  $ cat 32-EB-O0.out
  type = class Rect {
    public:
      double w;
      double h;
  
      Rect(double, double);
      double area() const;
  }
  type = Rect
  $1 = 16
  type = Rect *
  $2 = {w = 2, h = 3}
  $3 = 8
  $ for out in *.out; do cmp 32-EB-O0.out $out; done

Named with its scope, the constructor is still the function.

  $ yrc++ -g -T sim.lds rect.cc -o rect
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break Rect::area' -ex run \
  >   -ex 'whatis Rect::Rect' -ex 'print Rect::Rect' rect 2>&1 | sed -n '/^type/,$p'
  type = void (Rect *, double, double)
  $1 = {void (Rect \*, double, double)} 0x* <Rect::Rect(double, double)> (glob)

The same holds for a class in a namespace, a nested class and its enclosing class, a union and a
template's name inside its member, which stands for the instance. A member function named like a
type hides that type inside the class, as in the language; the tag still names the type.

  $ cat > scopes.cc <<'EOF'
  > namespace geo {
  > struct Circle {
  >   float r;
  >   Circle(float x) : r(x) {}
  >   float area() const;
  >   struct Arc {
  >     int deg;
  >     Arc(int d) : deg(d) {}
  >     int span() const { return deg * 2; }
  >   };
  > };
  > float Circle::area() const { return r * r * 3; }
  > }
  > union Word { int i; short s[2]; Word(int v) : i(v) {} int low() const { return s[1]; } };
  > template <typename T> struct Box { T v; Box(T x) : v(x) {} T get() const { return v + 1; } };
  > struct Label { char c; };
  > struct Panel { int n; Panel(int k) : n(k) {} int Label() const { return n + 5; } };
  > int main() {
  >   geo::Circle c(2);
  >   geo::Circle::Arc a(45);
  >   Word w(7);
  >   Box<long> b(7);
  >   Panel p(1);
  >   struct Label l = {'x'};
  >   return c.area() == 12 && a.span() == 90 && w.low() == 7 && b.get() == 8 && p.Label() == 6 &&
  >          l.c == 'x' ? 0 : 1;
  > }
  > EOF
  $ yrc++ -mabi=n32 -g -T sim.lds scopes.cc -o scopes
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break geo::Circle::area' \
  >   -ex 'break geo::Circle::Arc::span' -ex 'break Word::low' -ex 'break Box<long>::get' \
  >   -ex 'break Panel::Label' -ex run \
  >   -ex 'whatis Circle' -ex 'print sizeof(Circle)' -ex 'whatis (Circle *)this' -ex continue \
  >   -ex 'whatis Arc' -ex 'whatis Circle' -ex 'print sizeof(Arc)' -ex 'whatis (Arc *)this' \
  >   -ex continue -ex 'whatis Word' -ex 'print sizeof(Word)' -ex continue \
  >   -ex 'whatis Box' -ex 'print sizeof(Box)' -ex 'whatis (Box *)this' -ex continue \
  >   -ex 'print Label' -ex 'whatis struct Label' -ex 'whatis Panel' scopes 2>&1 |
  >   grep -E '^(type|\$)'
  type = geo::Circle
  $1 = 4
  type = geo::Circle *
  type = geo::Circle::Arc
  type = geo::Circle
  $2 = 4
  type = geo::Circle::Arc *
  type = Word
  $3 = 4
  type = Box<long>
  $4 = 4
  type = Box<long> *
  $5 = {int (const Panel \*)} 0x* <Panel::Label() const> (glob)
  type = Label
  type = Panel
