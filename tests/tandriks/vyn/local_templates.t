The call operator of a generic lambda is a function template declared inside a function: its
return type is mangled, and its parameters refer to its own template arguments.

  $ cat > local.cc <<'SOURCE'
  > namespace geo {
  > int scale(int k) {
  >   auto by = [k](auto x) { return x * k; };
  >   auto pair = []<typename T>(T a, const T &b) -> T { return a + b; };
  >   return by(2) + (int)by(1.5) + pair(k, 1) + (int)pair(0.5, 0.5);
  > }
  > }
  > int main() { return geo::scale(3); }
  > SOURCE
  $ yrc++ -std=c++20 -c local.cc -o local.o
  $ vyn -C local.o | sed 's/^[0-9a-f ]*[A-Za-z] //' | grep scale | sort
  auto geo::scale(int)::$_0::operator()<double>(double) const
  auto geo::scale(int)::$_0::operator()<int>(int) const
  double geo::scale(int)::$_1::operator()<double>(double, double const&) const
  geo::scale(int)
  int geo::scale(int)::$_1::operator()<int>(int, int const&) const
