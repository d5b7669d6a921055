The types declared inside a class are named through it, and are found by that name before the
unit that uses them has been read in full: by "info types", by "ptype" and "whatis", and for
the enumerators of a nested enumeration.  A static data member defined in another file than
the one that uses it is listed with its class.

  $ cat > shapes.h <<'END'
  > namespace geo {
  > struct shape {
  >   static int count;
  >   struct corner { int x, y; };
  >   enum kind { round, square };
  >   typedef int length;
  >   corner first;
  > };
  > }
  > END
  $ printf '#include "shapes.h"\nint geo::shape::count = 2;\n' > count.cc
  $ cat > main.cc <<'END'
  > #include "shapes.h"
  > int main() {
  >   geo::shape::corner c{3, 4};
  >   geo::shape::length l = 5;
  >   return c.x + l + geo::shape::square + geo::shape::count;
  > }
  > END
  $ yrc++ -g -T sim.lds count.cc main.cc -o shapes
  $ zox -nx -batch shapes -ex 'info types corner' -ex 'info types kind$' -ex 'info types length' \
  >   -ex 'info variables ::count$' 2>&1 | sed 's|^File .*/|File |'
  All types matching regular expression "corner":
  
  File shapes.h:
  geo::shape::corner;
  All types matching regular expression "kind$":
  
  File shapes.h:
  geo::shape::kind;
  All types matching regular expression "length":
  
  File shapes.h:
  typedef int geo::shape::length;
  All variables matching regular expression "::count$":
  
  File shapes.h:
  int geo::shape::count;
  $ zox -nx -batch shapes -ex 'whatis geo::shape::length' -ex 'print geo::shape::square' \
  >   -ex 'ptype geo::shape::corner' -ex 'print sizeof (geo::shape::corner)' 2>&1
  type = geo::shape::length
  $1 = square
  type = struct geo::shape::corner {
      int x;
      int y;
  }
  $2 = 8

A nameless structure or union inside a class is only the type of a member: like the full
symbols, the partial ones have no name for it.

  $ cat > anon.cc <<'END'
  > struct holder {
  >   struct { int q; } unnamed;
  >   union { int i; float f; };
  >   struct named { int r; } kept;
  > };
  > holder h;
  > int main() { return h.unnamed.q + h.i + h.kept.r; }
  > END
  $ yrc++ -g -T sim.lds anon.cc -o anon
  $ zox -nx -batch anon -ex 'maint print psymbols ps' -ex 'info types holder'
  All types matching regular expression "holder":
  
  File anon.cc:
  holder;
  holder::named;
  $ sed -n '/source file anon.cc/,/Static partial/p' ps | sed -n '/Global/,$p' | sed 's/ (object 0x.*//'
    Global partial symbols:
      `h', static, 0x[0-9a-f]+ (re)
      `holder', struct domain, type, 0x0
      `holder::named', struct domain, type, 0x0
      `main', function, 0x[0-9a-f]+ (re)
    Static partial symbols:
