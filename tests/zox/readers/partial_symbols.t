Loading a program reads each unit's DIEs into partial records, keeping only those that can give
a partial symbol or be named by another DIE; the partial symbols show in
"maintenance print psymbols", whose object addresses are left out here.

  $ psymbols() {
  >   zox -nx -batch -ex 'set complaints 5' -ex "file $1" -ex 'maint print psymbols ps' \
  >     -ex 'maint cplus namespace' 2>&1
  >   grep -E '^(Partial symtab|  (Global|Static)|    )' ps | sed 's/ (object 0x.*//'
  > }

In C++ the names of types and enumerators are qualified by the namespaces and classes around
them, but an enumerator is named in the scope of its enumeration, not inside it.  A nameless
namespace is "(anonymous namespace)"; a nameless union has no name and no symbol.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > member = die(DW_TAG_member, name='x', type=ref('int'), data_member_location=0)
  > build('names', [unit('n.cc', [int_type,
  >     die(DW_TAG_namespace, [
  >         die(DW_TAG_enumeration_type, [die(DW_TAG_enumerator, name='red', const_value=0),
  >                                       die(DW_TAG_enumerator, name='green', const_value=1)],
  >             name='color', byte_size=4),
  >         die(DW_TAG_structure_type, [member], name='point', byte_size=4),
  >         die(DW_TAG_union_type, [member], byte_size=4)], name='ns'),
  >     die(DW_TAG_namespace, [
  >         die(DW_TAG_variable, name='hidden', type=ref('int'), location=address('object'))]),
  >     die(DW_TAG_enumeration_type, [die(DW_TAG_enumerator, name='dark', const_value=0)],
  >         name='shade', byte_size=4)], language=4)], data=['object:\t.4byte\t7'])
  > SCRIPT
  $ psymbols names
  Possible namespaces:
  Partial symtab for source file n.cc
    Global partial symbols:
      `(anonymous namespace)', type, 0x0
      `dark', constant int, 0x0
      `ns', type, 0x0
      `ns::color', struct domain, type, 0x0
      `ns::green', constant int, 0x0
      `ns::point', struct domain, type, 0x0
      `ns::red', constant int, 0x0
      `shade', struct domain, type, 0x0
    Static partial symbols:
      `int', type, 0x0
      `hidden', static, 0x80020010

Without namespace DIEs a class takes its qualified name from the mangled name of its first
method, and the demangled names of functions tell which namespaces there may be.  The mangled
name is a function's name whether it comes before DW_AT_name or after.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > build('methods', [unit('m.cc', [int_type,
  >     die(DW_TAG_structure_type, [
  >         die(DW_TAG_member, name='x', type=ref('int'), data_member_location=0),
  >         die(DW_TAG_subprogram, name='f', linkage_name='_ZN5outer1k1fEv', declaration=1)],
  >         name='k', byte_size=4),
  >     die(DW_TAG_subprogram, linkage_name='_ZN5outer1gEv', name='g', external=1,
  >         low_pc='main', high_pc='main+8')], language=4)])
  > SCRIPT
  $ psymbols methods
  Possible namespaces:
  outer
  Partial symtab for source file m.cc
    Global partial symbols:
      `_ZN5outer1gEv'  `outer::g()', function, 0x80010000
      `outer::k', struct domain, type, 0x0
    Static partial symbols:
      `int', type, 0x0

Ada's nested subprograms are visible by name, and so get partial symbols of their own; a
function at address 0, where no section of the program is loaded, was discarded by the linker
and gets none.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > build('ada', [unit('p.adb', [
  >     die(DW_TAG_subprogram, [
  >         die(DW_TAG_subprogram, name='p__inner', low_pc='main+8', high_pc='main+16')],
  >         name='p', external=1, low_pc='main', high_pc='main+8'),
  >     die(DW_TAG_subprogram, name='discarded', external=1, low_pc=0, high_pc=8)],
  >     language=0x0d)])
  > SCRIPT
  $ psymbols ada
  Possible namespaces:
  Partial symtab for source file p.adb
    Global partial symbols:
      `p', function, 0x80010000
      `p__inner'  `p.inner', function, 0x80010008

Read in full, the unit covers the nested subprogram too, though it lies outside its parent.

  $ zox -nx -batch ada -ex 'info scope p' -ex 'maint print symbols syms' > /dev/null
  $ grep 'block #000' syms | sed 's/object at 0x[0-9a-f]*, //'
  block #000, 1 syms/buckets in 0x80010000..0x80010010

A definition without a name takes it from the DIE that its DW_AT_specification names, in its
own unit or in another, which is then read for its partial DIEs.  A C structure's members are
not kept, so a definition that names one makes the unit be read again with every DIE kept.
Reading "shared" of b.c reads a.c too, in the same expansion.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > build('spec', [
  >     unit('a.c', [int_type, die(DW_TAG_variable, label='decl', name='shared', type=ref('int'),
  >                                external=1, declaration=1)]),
  >     unit('b.c', [die(DW_TAG_variable, specification=form(DW_FORM_ref_addr, ref('decl')),
  >                      location=address('object'))]),
  >     unit('c.c', [
  >         die(DW_TAG_base_type, label='cint', name='int', byte_size=4, encoding=5),
  >         die(DW_TAG_structure_type, [die(DW_TAG_member, label='count', name='count',
  >                                         type=ref('cint'), declaration=1, external=1)],
  >             name='k', byte_size=4),
  >         die(DW_TAG_variable, specification=ref('count'), location=address('other'))])],
  >     data=['object:\t.4byte\t7', 'other:\t.4byte\t9'])
  > SCRIPT
  $ psymbols spec
  Possible namespaces:
  Partial symtab for source file c.c
    Global partial symbols:
      `count', static, 0x80020014
    Static partial symbols:
      `int', type, 0x0
      `k', struct domain, type, 0x0
  Partial symtab for source file b.c
    Global partial symbols:
      `shared', static, 0x80020010
  Partial symtab for source file a.c
    Static partial symbols:
      `int', type, 0x0
  $ zox -nx -batch -ex 'set verbose on' -ex 'file spec' -ex 'print shared' -ex 'print count' 2>&1 |
  >   sed 's|/.*/spec|DIR/spec|'
  Reading symbols from DIR/spec...done.
  Reading in symbols for b.c...done.
  $1 = 7
  Reading in symbols for c.c...done.
  $2 = 9

A specification that leads to no DIE at all ends the reading of the partial symbols.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > build('nodie', [unit('a.c', [die(DW_TAG_variable, specification=form(DW_FORM_ref4, 0x0c),
  >                                  location=address('main'))])])
  > SCRIPT
  $ zox -nx -batch -ex 'file nodie' -ex 'print 1' 2>&1 | sed 's|/.*/nodie|DIR/nodie|'
  could not find partial DIE 0xc in cache [from module DIR/nodie]
  
  $1 = 1

DW_AT_sibling jumps over a DIE's children; one that points backwards is a complaint, and the
children are stepped over one by one.  A definition that is its own specification is a
complaint too, and gives no symbol.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > member = die(DW_TAG_member, name='a', type=ref('int'), data_member_location=0)
  > def variable(name):
  >     return die(DW_TAG_variable, label=name, name=name, type=ref('int'),
  >                location=address('main'))
  > build('siblings', [unit('s.c', [int_type,
  >     die(DW_TAG_structure_type, [member], name='jumps', byte_size=4, sibling=ref('second')),
  >     variable('second'),
  >     die(DW_TAG_structure_type, [member], name='back', byte_size=4, sibling=ref('int')),
  >     variable('third'),
  >     die(DW_TAG_variable, label='loop', specification=ref('loop'), location=address('main'))])])
  > SCRIPT
  $ psymbols siblings
  During symbol reading...DW_AT_sibling of the DIE at offset 0x3f points outside its list...DW_AT_specification or DW_AT_abstract_origin of the DIE at offset 0x64 forms a cycle...
  Possible namespaces:
  Partial symtab for source file s.c
    Static partial symbols:
      `int', type, 0x0
      `jumps', struct domain, type, 0x0
      `second', static, 0x80010000
      `back', struct domain, type, 0x0
      `third', static, 0x80010000
