Every name that the C++ compiler gives to templates, argument packs, closures, ABI tags,
ref-qualified members, thread-local variables and reference temporaries decodes.

  $ cat > modern.cc <<'SOURCE'
  > namespace geo {
  > template <typename... Ts> int count(Ts... values) { return sizeof...(values); }
  > template <typename T> struct box {
  >   T value;
  >   auto get() const & { return value; }
  >   auto take() && { return value; }
  >   decltype(auto) ref() { return (value); }
  > };
  > [[gnu::abi_tag("v2")]] int version() { return 2; }
  > int nothing(decltype(nullptr)) { return 0; }
  > template <typename F> int apply(F f) { return f(3); }
  > thread_local int counter;
  > struct shape { virtual ~shape() {} virtual int sides() const { return 0; } };
  > }
  > int use_char8(char8_t c) { return c; }
  > const int &bind_temporary() { static const int &r = 7; return r; }
  > int call_member(int (geo::box<int>::*member)() &, geo::box<int> &b) { return (b.*member)(); }
  > void call_quietly(void (*f)() noexcept) { f(); }
  > unsigned long long operator""_km(unsigned long long v) { return v * 1000; }
  > struct pair { int a, b; } both{1, 2};
  > auto [first, second] = both;
  > template <typename T> auto widen(T t) -> decltype(static_cast<long>(t)) { return t; }
  > template <typename... T> auto sum(T... t) -> decltype((t + ...)) { return (t + ...); }
  > template <typename... T> auto size(T...) -> decltype(sizeof...(T)) { return sizeof...(T); }
  > int main() {
  >   geo::box<int> b{5};
  >   int total = geo::count(1, 2.0, 'c') + geo::count() + b.get() + geo::box<int>{6}.take();
  >   total += b.ref() + geo::apply([](int x) { return 2 * x; });
  >   total += geo::nothing(nullptr) + geo::version() + use_char8(u8'a') + geo::counter;
  >   geo::shape s;
  >   return total + s.sides() + bind_temporary() + first + (int)widen(2) + sum(1, 2) + (int)size('a');
  > }
  > SOURCE
  $ yrc++ -std=c++20 -c modern.cc -o modern.o
  $ vyn -C modern.o | sed 's/^[0-9a-f ]*[A-Za-z] //' | sort
  TLS wrapper function for geo::counter
  [first, second]
  _GLOBAL__sub_I_modern.cc
  __cxx_global_var_init
  bind_temporary()
  bind_temporary()::r
  both
  call_member(int (geo::box<int>::*)() &, geo::box<int>&)
  call_quietly(void (*)() noexcept)
  decltype (({parm#1} + ...)) sum<int, int>(int, int)
  decltype (sizeof...(char)) size<char>(char)
  decltype (static_cast<long>({parm#1})) widen<int>(int)
  geo::box<int>::get() const &
  geo::box<int>::ref()
  geo::box<int>::take() &&
  geo::counter
  geo::nothing(std::nullptr_t)
  geo::shape::shape()
  geo::shape::shape()
  geo::shape::sides() const
  geo::shape::~shape()
  geo::shape::~shape()
  geo::shape::~shape()
  geo::version[abi:v2]()
  int geo::apply<main::$_0>(main::$_0)
  int geo::count<>()
  int geo::count<int, double, char>(int, double, char)
  main
  main::$_0::operator()(int) const
  operator delete(void*)
  operator"" _km(unsigned long long)
  reference temporary for bind_temporary()::r
  typeinfo for geo::shape
  typeinfo name for geo::shape
  use_char8(char8_t)
  vtable for __cxxabiv1::__class_type_info
  vtable for geo::shape
