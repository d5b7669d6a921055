A C++ name is found however its parameter types are spelled: blanks and the place of "const"
do not matter, because both sides are brought to one canonical form.

  $ cat > prog.cc <<'END'
  > struct A {
  >   int f(const char *s) { return s[0]; }
  >   int f(int v) { return v; }
  > };
  > 
  > int main()
  > {
  >   A a;
  >   return a.f("x") + a.f(2);
  > }
  > END
  $ yrc++ -g -T sim.lds prog.cc -o prog
  $ for name in "'A::f(char const*)'" "'A::f(const char *)'" "'A :: f ( const  char* )'" \
  >     "'A::f(int)'" "'A::f(char *)'"; do
  >   zox -nx -batch -ex 'symbol-file prog' -ex "break $name" 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  > done
  Breakpoint 1 at ADDR: file prog.cc, line 2.
  Breakpoint 1 at ADDR: file prog.cc, line 2.
  Breakpoint 1 at ADDR: file prog.cc, line 2.
  Breakpoint 1 at ADDR: file prog.cc, line 3.
  Function "A::f(char *)" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
