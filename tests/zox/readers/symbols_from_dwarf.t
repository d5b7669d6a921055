A program compiled with -g: its functions, variables, types and lines come from the DWARF that
the compiler wrote, and a unit is read in full only when something first needs it.

  $ cp $SUPPORT/programs/pair.c prog.c
  $ yrc -g -O0 -T sim.lds prog.c -o prog
  $ zox -nx -batch prog -ex 'info functions ^add$' -ex 'info variables ^global' \
  >   -ex 'info types pair' -ex 'ptype struct pair' -ex 'whatis table' -ex 'whatis add'
  All functions matching regular expression "^add$":
  
  File prog.c:
  int add(int, int);
  All variables matching regular expression "^global":
  
  File prog.c:
  struct pair global_pair;
  All types matching regular expression "pair":
  
  File prog.c:
  struct pair;
  type = struct pair {
      int first;
      char second;
  }
  type = int [3]
  type = int (int, int)
  $ zox -nx -batch prog -ex 'info line add' -ex 'info line prog.c:11' -ex 'list add' \
  >   -ex 'info source' | sed 's|/.*/prog.c|DIR/prog.c|; s|directory is /.*|directory is DIR|' |
  >   sed 's/0x[0-9a-f]*/ADDR/g'
  Line 5 of "prog.c" starts at address ADDR <add>
     and ends at ADDR <add+32>.
  Line 11 of "prog.c" starts at address ADDR <main+28>
     and ends at ADDR <main+44>.
  1\tstruct pair { int first; char second; }; (esc)
  2\tstruct pair global_pair; (esc)
  3\tint table[3]; (esc)
  4\t (esc)
  5\tint add(int x, int y) { (esc)
  6\t  int sum = x + y; (esc)
  7\t  return sum * 2; (esc)
  8\t} (esc)
  9\t (esc)
  10\tint main(void) { (esc)
  Current source file is prog.c
  Compilation directory is DIR
  Located in DIR/prog.c
  Contains 13 lines.
  Source language is c.
  Compiled with DWARF 2 debugging format.
  Does not include preprocessor macro info.

With "verbose" on, a unit is read in full when something in it is first needed, and only then:
a second unit waits until it is named.

  $ printf 'int other(int v) {\n  return v - 1;\n}\n' > other.c
  $ yrc -g -O0 -T sim.lds prog.c other.c -o two
  $ zox -nx -batch -ex 'set verbose on' -ex 'file two' -ex 'info line add' -ex 'info line main' \
  >   -ex 'info line other' | sed 's|/.*/two|DIR/two|; s/0x[0-9a-f]*/ADDR/g'
  Reading symbols from DIR/two...done.
  Reading in symbols for prog.c...done.
  Line 5 of "prog.c" starts at address ADDR <add>
     and ends at ADDR <add+32>.
  Line 10 of "prog.c" starts at address ADDR <main>
     and ends at ADDR <main+28>.
  Reading in symbols for other.c...done.
  Line 1 of "other.c" starts at address ADDR <other>
     and ends at ADDR <other+24>.

A reference from one unit into another (DW_FORM_ref_addr) reads the other unit in the same
expansion: "vb" of b.c needs no reading of its own afterwards.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > def variable(name):
  >     return die(DW_TAG_variable, name=name, type=form(DW_FORM_ref_addr, ref('btype')), external=1)
  > build('xu', [
  >     unit('a.c', [variable('va')], language=None),
  >     unit('b.c', [die(DW_TAG_base_type, label='btype', name='btype', byte_size=4, encoding=5),
  >                  variable('vb')], language=None)])
  > SCRIPT
  $ zox -nx -batch -ex 'set verbose on' -ex 'file xu' -ex 'whatis va' -ex 'whatis vb' | sed 's|/.*/xu|DIR/xu|'
  Reading symbols from DIR/xu...done.
  Reading in symbols for a.c...done.
  type = btype
  type = btype

A DIE that names no file puts its symbol in its unit's own file: here no DIE does, nor has the
unit a line program, and still each function, variable and type is listed under the unit's
name, and the function's local is found in its scope.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > build('nofile', [unit('d.c', [
  >     die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5),
  >     die(DW_TAG_structure_type, [die(DW_TAG_member, name='x', type=ref('int'),
  >                                     data_member_location=0)], name='box', byte_size=4),
  >     die(DW_TAG_variable, name='counter', type=ref('int'), external=1,
  >         location=address('object')),
  >     die(DW_TAG_subprogram, [die(DW_TAG_variable, name='local', type=ref('int'))],
  >         name='main', type=ref('int'), external=1, low_pc='main', high_pc='main+8')])],
  >     data=['object:\t.4byte\t7'])
  > SCRIPT
  $ zox -nx -batch nofile -ex 'info functions ^main$' -ex 'info variables ^counter$' \
  >   -ex 'info types ^box$' -ex 'info scope main' -ex 'print counter'
  All functions matching regular expression "^main$":
  
  File d.c:
  int main();
  All variables matching regular expression "^counter$":
  
  File d.c:
  int counter;
  All types matching regular expression "^box$":
  
  File d.c:
  struct box;
  Scope for main:
  Symbol local is optimized out.
  $1 = 7
