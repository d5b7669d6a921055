C++ names in line specifications: qualified names, quoted overloads, the global scope, and the
menu that "set multiple-symbols ask" shows for an overloaded method.

  $ cat > prog.cc <<'END'
  > namespace A {
  > namespace B {
  > int f(int x)
  > {
  >   return x * 2;
  > }
  > }
  > }
  > 
  > struct S {
  >   int get(int v) { return v + 1; }
  >   double get(double v) { return v * 2; }
  > };
  > 
  > int main()
  > {
  >   S s;
  >   return A::B::f(s.get(1)) + (int) s.get(2.0);
  > }
  > END
  $ yrc++ -g -T sim.lds prog.cc -o prog
  $ zox -nx -batch -ex 'symbol-file prog' -ex 'info sources' 2>&1 | grep -q '^Source files for which' || exit 80
  $ run() {
  >   zox -nx -batch -ex 'set width 0' -ex 'symbol-file prog' "$@" 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g; s/^> /(answer) /'
  > }

  $ run -ex 'list A::B::f' | head -3
  1\tnamespace A { (esc)
  2\tnamespace B { (esc)
  3\tint f(int x) (esc)
  $ run -ex "info line 'S::get(double)'" -ex 'info line prog.cc:main' -ex 'list ::main,16'
  Line 12 of "prog.cc" starts at address ADDR <_ZN1S3getEd> and ends at ADDR <_ZN1S3getEd+32>.
  Line 16 of "prog.cc" starts at address ADDR <main> and ends at ADDR <main+24>.
  16\t{ (esc)
  $ run -ex 'list S::get' -ex 'list S::nosuch' -ex 'set multiple-symbols cancel' -ex 'info line S::get'
  file: "prog.cc", line number: 12
  file: "prog.cc", line number: 11
  the class S does not have any method named nosuch
  Hint: try 'S::nosuch<TAB> or 'S::nosuch<ESC-?>
  (Note leading single quote.)
  canceled because the command is ambiguous
  See set/show multiple-symbol.

The menu takes choice numbers: a duplicate or an unknown number is reported and skipped, 1 takes
all of them, 0 cancels.

  $ echo '3 3 9' | run -ex 'set multiple-symbols ask' -ex 'info line S::get'
  [0] cancel
  [1] all
  [2] S::get(double) at prog.cc:12
  [3] S::get(int) at prog.cc:11
  (answer) duplicate request for 3 ignored.
  No choice number 9.
  Line 11 of "prog.cc" starts at address ADDR <_ZN1S3getEi> and ends at ADDR <_ZN1S3getEi+36>.
  $ for answer in 1 0 x ''; do echo "$answer" | run -ex 'set multiple-symbols ask' -ex 'info line S::get' | sed -n '5,$p'; done
  (answer) Line 12 of "prog.cc" starts at address ADDR <_ZN1S3getEd> and ends at ADDR <_ZN1S3getEd+32>.
  Line 11 of "prog.cc" starts at address ADDR <_ZN1S3getEi> and ends at ADDR <_ZN1S3getEi+36>.
  (answer) canceled
  (answer) Arguments must be choice numbers.
  (answer) Argument required (one or more choice numbers).

"info functions" lists the functions of each file, sorted by name.

  $ run -ex 'info functions ::' | sed -n '1,6p'
  All functions matching regular expression "::":
  
  File prog.cc:
  int A::B::f(int);
  double S::get(double);
  int S::get(int);

A pattern that starts with "operator" must spell an operator the way symbol names do; the
operators that cannot hold a blank say so.

  $ for p in 'operator (' 'operator ?' 'operator[x' 'operator\[]' 'operator\[x' 'operator @'; do
  >   run -ex "info functions $p"
  > done
  `operator ()' must be specified without whitespace in `()'
  `operator ?:' must be specified without whitespace in `?:'
  `operator []' must be specified without whitespace in `[]'
  mismatched quoting on brackets, try 'operator\[\]'
  nothing is allowed between '[' and ']'
  `operator @' not supported

Members of a class in a namespace: a quoted name ends at its closing quote, and constructors and
destructors, whose declarations in the class carry no linkage name, are found by the functions
the program has for them: a breakpoint for each variant the compiler emitted. A class without
a destructor of its own says so.

  $ cat > geo.cc <<'END'
  > namespace geo {
  > struct Rect {
  >   int w, h;
  >   Rect(int w_, int h_) : w(w_), h(h_) {}
  >   ~Rect() { w = 0; }
  >   int area() const { return w * h; }
  > };
  > struct Point { int x; int norm() const { return x; } };
  > }
  > int main()
  > {
  >   geo::Rect r(3, 4);
  >   geo::Point p = {1};
  >   return r.area() + p.norm();
  > }
  > END
  $ yrc++ -g -T sim.lds geo.cc -o geo
  $ zox -nx -batch -ex 'set width 0' geo -ex "break 'geo::Rect::area'" -ex "break 'geo::Rect::area' if w > 1" \
  >   -ex 'break geo::Rect::Rect' -ex 'break geo::Rect::~Rect' -ex "break 'geo::Rect::Rect'" \
  >   -ex 'break geo::Point::~Point' -ex 'break geo::Point::size' -ex 'info breakpoints' 2>&1 |
  >   sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR: file geo.cc, line 6.
  Breakpoint 2 at ADDR: file geo.cc, line 6.
  Breakpoint 3 at ADDR: file geo.cc, line 4.
  Breakpoint 4 at ADDR: file geo.cc, line 4.
  warning: Multiple breakpoints were set.
  Use the "delete" command to delete unwanted breakpoints.
  Breakpoint 5 at ADDR: file geo.cc, line 5.
  Breakpoint 6 at ADDR: file geo.cc, line 5.
  warning: Multiple breakpoints were set.
  Use the "delete" command to delete unwanted breakpoints.
  Breakpoint 7 at ADDR: file geo.cc, line 4.
  Breakpoint 8 at ADDR: file geo.cc, line 4.
  warning: Multiple breakpoints were set.
  Use the "delete" command to delete unwanted breakpoints.
  the class `geo::Point' does not have destructor defined
  Hint: try 'geo::Point::~Point<TAB> or 'geo::Point::~Point<ESC-?>
  (Note leading single quote.)
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  the class geo::Point does not have any method named size
  Hint: try 'geo::Point::size<TAB> or 'geo::Point::size<ESC-?>
  (Note leading single quote.)
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in geo::Rect::area() const at geo.cc:6
  2       breakpoint     keep y   ADDR in geo::Rect::area() const at geo.cc:6
  \tstop only if w > 1 (esc)
  3       breakpoint     keep y   ADDR in geo::Rect::Rect(int, int) at geo.cc:4
  4       breakpoint     keep y   ADDR in geo::Rect::Rect(int, int) at geo.cc:4
  5       breakpoint     keep y   ADDR in geo::Rect::~Rect() at geo.cc:5
  6       breakpoint     keep y   ADDR in geo::Rect::~Rect() at geo.cc:5
  7       breakpoint     keep y   ADDR in geo::Rect::Rect(int, int) at geo.cc:4
  8       breakpoint     keep y   ADDR in geo::Rect::Rect(int, int) at geo.cc:4
