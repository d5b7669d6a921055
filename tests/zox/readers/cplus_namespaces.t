A C++ program's namespaces scope its names as they do in the source: inside a function of a
namespace its members need no qualifier, the members of an anonymous namespace are seen from
the file around it, and a using-directive lets the file name what it imports by the shorter
name.

  $ cat > prog.cc <<'PROGRAM'
  > namespace ns {
  > int counter = 5;
  > struct point { int x; int y; };
  > point origin = {1, 2};
  > int f(int v) { return v + counter; }
  > }
  > namespace {
  > int hidden = 9;
  > }
  > namespace outer { namespace inner { int depth = 2; static int bias = 1; int g() { return depth + bias; } } }
  > using namespace outer;
  > int plain_global = 7;
  > int main() { return ns::f(plain_global) + ns::origin.x + hidden + inner::g(); }
  > PROGRAM
  $ yrc++ -g -T sim.lds prog.cc -o prog
  $ zox -nx -batch prog -ex 'target sim' -ex load -ex 'break ns::f' -ex run \
  >   -ex 'print counter' -ex 'print origin' -ex 'ptype point' -ex 'print ns::counter' \
  >   -ex up -ex 'print hidden' -ex 'print inner::depth' -ex 'print plain_global' \
  >   -ex 'print counter' 2>&1 | sed -n '/^Breakpoint 1,/,$p'
  Breakpoint 1, ns::f (v=7) at prog.cc:5
  5\tint f(int v) { return v + counter; } (esc)
  $1 = 5
  $2 = {x = 1, y = 2}
  type = struct ns::point {
      int x;
      int y;
  }
  $3 = 5
  #1  0x[0-9a-f]* in main \(\) at prog.cc:13 (re)
  13\tint main() { return ns::f(plain_global) + ns::origin.x + hidden + inner::g(); } (esc)
  $4 = 9
  $5 = 2
  $6 = 7
  No symbol "counter" in current context.

Before the program runs there is no frame to search from: a qualified name is looked up whole,
among the global symbols of every file and then their file-static ones.

  $ zox -nx -batch prog -ex 'print ns::counter' -ex 'print ns::origin.y' \
  >   -ex 'print outer::inner::depth + outer::inner::bias' -ex 'ptype ns::point' \
  >   -ex 'print ns::missing' 2>&1
  $1 = 5
  $2 = 2
  $3 = 3
  type = struct ns::point {
      int x;
      int y;
  }
  No symbol "missing" in namespace "ns".

Read again, the program's directives start afresh: none of them outlives the reading it came from.

  $ zox -nx -batch -ex 'file prog' -ex 'list main' -ex 'print hidden' -ex 'file prog' \
  >   -ex 'list main' -ex 'print hidden' 2>&1 | grep -v '^[0-9]'
  $1 = 9
  $2 = 9
