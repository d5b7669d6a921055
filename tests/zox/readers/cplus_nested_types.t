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

The enumerators of a nameless enumeration inside a class are named in the class too, and are
found while only another unit that uses the class, without them, has been read.

  $ cat > counts.h <<'END'
  > struct pool {
  >   enum { capacity = 4, spare = 2 };
  >   static int made;
  >   int slots[4];
  > };
  > END
  $ printf '#include "counts.h"\nint pool::made = 1;\n' > made.cc
  $ printf '#include "counts.h"\npool p;\nint main() { return p.slots[0] + pool::spare; }\n' > use.cc
  $ yrc++ -g -T sim.lds made.cc use.cc -o counts
  $ zox -nx -batch counts -ex 'print pool::spare' -ex 'print pool::capacity + 1'
  $1 = spare
  $2 = 5

A class that a unit only declares may still define its nested types there; like those of a
defined class, they are found by name before the unit is read.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > build('declared', [unit('d.cc', [int_type,
  >     die(DW_TAG_structure_type, [
  >         die(DW_TAG_structure_type, [
  >             die(DW_TAG_member, name='x', type=ref('int'), data_member_location=0)],
  >             label='inner', name='inner', byte_size=4),
  >         die(DW_TAG_enumeration_type, [die(DW_TAG_enumerator, name='first', const_value=0)],
  >             name='order', byte_size=4),
  >         die(DW_TAG_subprogram, name='f', declaration=1)],
  >         name='outer', declaration=1),
  >     die(DW_TAG_variable, name='gi', type=ref('inner'), external=1, location=address('object'))],
  >     language=4)], data=['object:\t.4byte\t7'])
  > SCRIPT
  $ zox -nx -batch declared -ex 'maint print psymbols ps' -ex 'info types inner'
  All types matching regular expression "inner":
  
  File d.cc:
  outer::inner;
  $ grep -E '^    `' ps | sed 's/ (object 0x.*//'
      `gi', static, 0x[0-9a-f]+ (re)
      `outer::first', constant int, 0x0
      `outer::inner', struct domain, type, 0x0
      `outer::order', struct domain, type, 0x0
      `int', type, 0x0

Without namespace DIEs a class is named in full by the mangled name of the first of its methods
that has one (a constructor is often declared first, without), and the types inside it are named
through that full name, before its unit is read and after.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > build('unscoped', [unit('m.cc', [int_type,
  >     die(DW_TAG_structure_type, [
  >         die(DW_TAG_subprogram, name='k', declaration=1),
  >         die(DW_TAG_subprogram, name='f', linkage_name='_ZN5outer1k1fEv', declaration=1),
  >         die(DW_TAG_structure_type, [
  >             die(DW_TAG_member, name='x', type=ref('int'), data_member_location=0)],
  >             name='inner', byte_size=4),
  >         die(DW_TAG_member, name='y', type=ref('int'), data_member_location=0)],
  >         name='k', byte_size=4),
  >     die(DW_TAG_subprogram, linkage_name='_ZN5outer1gEv', name='g', external=1,
  >         low_pc='main', high_pc='main+8')], language=4)])
  > SCRIPT
  $ zox -nx -batch unscoped -ex 'maint print psymbols ps' -ex "ptype 'outer::k::inner'" \
  >   -ex 'info types inner' -ex "whatis 'outer::k'"
  type = struct outer::k::inner {
      int x;
  }
  All types matching regular expression "inner":
  
  File m.cc:
  outer::k::inner;
  type = outer::k
  $ grep -F 'struct domain' ps
      `outer::k', struct domain, type, 0x0
      `outer::k::inner', struct domain, type, 0x0
