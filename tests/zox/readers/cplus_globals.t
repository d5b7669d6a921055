The globals of a C++ unit read from the executable before it runs: objects of classes, a static
data member (defined outside its class, where the compiler puts its linkage name), a constant,
a reference, a file-local variable and an enumeration.

  $ cat > prog.cc <<'PROGRAM'
  > struct counter_box { static int count; int value; int bump() { return ++value + count; } };
  > int counter_box::count = 4;
  > counter_box box = {6};
  > const int limit = 12;
  > int &alias = counter_box::count;
  > static double ratio = 1.5;
  > enum colour { red, green };
  > colour paint = green;
  > int main() { return box.bump() + limit + alias + (int)ratio + paint; }
  > PROGRAM
  $ yrc++ -g -T sim.lds prog.cc -o prog
  $ zox -nx -batch prog -ex 'print box' -ex 'print counter_box::count' -ex 'print box.count' \
  >   -ex 'print limit' -ex 'print alias' -ex 'print ratio' -ex 'print paint' \
  >   -ex 'print &counter_box::count == &alias' -ex 'whatis box' 2>&1 | sed 's/@0x[0-9a-f]*/@ADDR/'
  $1 = {static count = 4, value = 6}
  $2 = 4
  $3 = 4
  $4 = 12
  $5 = (int &) @ADDR: 4
  $6 = 1.5
  $7 = green
  $8 = true
  type = counter_box
  $ zox -nx -batch prog -ex 'info variables' | sed -n '/^File prog.cc:/,/^$/p'
  File prog.cc:
  int &alias;
  counter_box box;
  int counter_box::count;
  colour paint;
  static double ratio;
  

A C++ name is read in its canonical spelling, as a name typed by the user is looked up, so a
template type is found however its arguments are spaced.  The spelling stays with the type when
the unit it was read from leaves the cache.

  $ cat > pair.cc <<'PROGRAM'
  > template <typename K, typename V> struct pair { K key; V value; };
  > pair<int, char *> p;
  > int main() { return 0; }
  > PROGRAM
  $ yrc++ -g -T sim.lds pair.cc -o pair
  $ zox -nx -batch pair -ex 'maint set dwarf2 max-cache-age 0' -ex 'whatis p' \
  >   -ex 'ptype pair<int, char *>' -ex 'whatis pair<int,char*>'
  type = pair<int, char*>
  type = struct pair<int, char*> {
      int key;
      char *value;
  }
  type = pair<int, char*>
