A call from the debugger passes a pointer to a member where the function takes one of that
class and member type, whether the pointer is a variable of the program or made by `&C::m`,
and whether the function is named plainly or with its namespace; a pointer of another kind
still resolves to no function.

  $ cat > mp.cc <<'END'
  > struct S { int v; int w; int get() const { return v; } };
  > namespace ns {
  > int mp(int S::*p, S &s) { return s.*p; }
  > int mf(int (S::*p)() const, S &s) { return (s.*p)(); }
  > }
  > int mp(int S::*p, S &s) { return s.*p; }
  > int main() {
  >   S s{2, 5};
  >   int S::*pw = &S::w;
  >   return mp(&S::v, s) + ns::mp(pw, s) + ns::mf(&S::get, s) - 9;
  > }
  > END
  $ yrc++ -g -T sim.lds mp.cc -o mp
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break 10' -ex run -ex 'print mp(&S::v, s)' \
  >   -ex 'print mp(pw, s)' -ex 'print ns::mp(&S::w, s)' -ex 'print ns::mf(&S::get, s)' \
  >   -ex 'print mp(&S::get, s)' -ex 'print ns::mf(&S::v, s)' mp 2>&1 | sed -n '/^10/,$p'
  10\t  return mp(&S::v, s) + ns::mp(pw, s) + ns::mf(&S::get, s) - 9; (esc)
  $1 = 2
  $2 = 5
  $3 = 5
  $4 = 2
  Cannot resolve function mp to any overloaded instance
  Cannot resolve function mf to any overloaded instance
