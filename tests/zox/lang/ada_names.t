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
