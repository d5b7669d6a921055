In Ada a dotted name is tried as a whole and then by shorter prefixes, the rest selecting
components; "pkg.var" finds the compiler's "pkg__var".  Arrays take their subscripts in
parentheses and answer their bounds by dimension.

  $ cat > x.c <<'SRC'
  > int pkg__var = 42;
  > struct pair { int a; int b; } rec = {1, 2};
  > int arr[3] = {10, 20, 30};
  > int grid[2][4];
  > int main(void) { return pkg__var + rec.a + arr[0] + grid[1][1]; }
  > SRC
  $ yrc -g -T sim.lds x.c -o x
  $ zox -nx -batch -ex 'set language ada' -ex 'print pkg.var' -ex 'print Pkg . Var + 1' \
  >   -ex 'print rec.b' -ex "print rec'Size" -ex "print arr'Length" -ex "print arr'First" \
  >   -ex "print arr'Last" -ex "print grid'Length(2)" -ex "print grid'Last (2)" \
  >   -ex 'print arr(1)' -ex 'print arr(0 .. 1)' -ex 'print 25 in arr(1) .. arr(2)' \
  >   -ex "print grid'First(3)" -ex "print grid'Length(0)" -ex 'print arr(1, 2)' \
  >   -ex 'print rec.c' -ex 'print nothing.here' -ex 'print standard.nothing' x 2>&1
  $1 = 42
  $2 = 43
  $3 = 2
  $4 = 64
  $5 = 3
  $6 = 0
  $7 = 2
  $8 = 4
  $9 = 3
  $10 = 20
  $11 = (0 => 10, 20)
  $12 = true
  invalid dimension number to 'first
  invalid dimension number to 'length
  too many subscripts (1 expected)
  Type pair has no component named c.
  No definition of "nothing.here" in current context.
  No definition of "standard.nothing" found.

The symbols of an Ada unit go by their source names wherever they are shown, decoded from the
linkage names that lookups still match: scopes joined by dots, operators by their symbols.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > build('ada', [unit('p.adb', [
  >     die(DW_TAG_subprogram, [
  >         die(DW_TAG_subprogram, name='p__inner', low_pc='main+8', high_pc='main+16')],
  >         name='p', external=1, low_pc='main', high_pc='main+8'),
  >     die(DW_TAG_subprogram, name='p__Oadd', external=1, low_pc='main+16', high_pc='main+24')],
  >     language=0x0d)])
  > SCRIPT
  $ zox -nx -batch ada -ex 'info functions p' -ex 'set language ada' -ex 'print &p."+"' \
  >   -ex 'print &p__inner' -ex 'set print demangle off' -ex 'print &p.inner' 2>&1
  All functions matching regular expression "p":
  
  File p.adb:
  void p();
  void p."+"();
  void p.inner();
  $1 = (access procedure) 0x80010010 <p."+">
  $2 = (access procedure) 0x80010008 <p.inner>
  $3 = (access procedure) 0x80010008 <p__inner>
