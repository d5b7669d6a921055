A static member constant that its class initialises has the value the class gives it, also when
the program never stores it anywhere; one that the program also defines keeps its storage.

  $ cat > limits.cc <<'END'
  > namespace lib {
  > struct Shape {
  >   static const int limit = 9;
  >   static constexpr long big = -40000;
  >   static const int stored = 3;
  >   int sides;
  > };
  > const int Shape::stored;
  > template <typename T> struct Box { static const T cap = 5; T v; };
  > }
  > const int *where = &lib::Shape::stored;
  > int main() {
  >   lib::Shape s{4};
  >   lib::Box<char> b{'x'};
  >   return s.sides + lib::Shape::limit + (int)lib::Shape::big + *where + lib::Box<char>::cap + b.v;
  > }
  > END
  $ yrc++ -g -T sim.lds limits.cc -o limits
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break 15' -ex run -ex 'print lib::Shape::limit' \
  >   -ex 'print lib::Shape::big' -ex 'print lib::Shape::stored' -ex 'print s' -ex 'print b' \
  >   -ex 'print s.limit * 2' -ex 'print &lib::Shape::stored == where' limits 2>&1 | sed -n '/^\$1/,$p'
  $1 = 9
  $2 = -40000
  $3 = 3
  $4 = {static limit = 9, static big = -40000, static stored = 3, sides = 4}
  $5 = {static cap = 5 '\005', v = 120 'x'}
  $6 = 18
  $7 = true
