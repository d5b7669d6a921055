Values print in Ada's notation under "set language ada": records and arrays as aggregates, an
array's first index when it is not 1, strings with bracketed codes and repeat counts, floats with
a point.  No Ada compiler is at hand, so a C program stands in with the compiler's encodings: a
union named "REC___kind___XVN" is the variant part chosen by the component "kind".

  $ cat > p.c <<'PROGRAM'
  > typedef char character;
  > enum color { red, green, blue };
  > struct pair { int a; int b; };
  > struct with_x { int x; };
  > struct with_y { int y; short z; };
  > union REC___kind___XVN { struct with_x S1R3T4; struct with_y O; };
  > struct rec { int kind; union REC___kind___XVN v; int _hidden; };
  > struct derived { struct pair _parent; int c; };
  > character name[4] = "abc";
  > character spaces[12] = "            ";
  > character quoted[3] = "a\"\007";
  > character mixed[23] = "abxxxxxxxxxxxxxxxxxxxxc";
  > int table[3] = {1, 2, 3};
  > struct pair p = {1, 2};
  > struct derived d = {{3, 4}, 5};
  > enum color c = green;
  > character ch = 65;
  > double one = 1.0, big = 1e20, half = -0.5;
  > float f_inf = 1.0f / 0.0f, f_minus = -1.0f / 0.0f;
  > struct rec r1 = {1, {{5}}, 0}, r3 = {3, {{6}}, 0}, r7 = {7, {{9}}, 0};
  > struct pair *pp = &p;
  > struct pair grid[2] = {{1, 2}, {3, 4}};
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds p.c -o p
  $ ada() { zox -nx -batch p -ex 'set language ada' "$@" 2>&1; }
  $ ada -ex 'print name' -ex 'print spaces' -ex 'print quoted' -ex 'print mixed' \
  >   -ex 'print table' -ex 'print p' -ex 'print d' -ex 'print c' -ex 'print ch' -ex 'print one' \
  >   -ex 'print big' -ex 'print half' -ex 'print f_inf' -ex 'print f_minus' -ex 'print pp' \
  >   -ex 'print *pp' -ex 'print grid' -ex 'output p' | sed 's/0x[0-9a-f]*$/ADDR/'
  $1 = "abc["00"]"
  $2 = ' ' <repeats 12 times>
  $3 = "a""["07"]"
  $4 = "ab", 'x' <repeats 20 times>, "c"
  $5 = (0 => 1, 2, 3)
  $6 = (a => 1, b => 2)
  $7 = (a => 3, b => 4, c => 5)
  $8 = green
  $9 = 65 'A'
  $10 = 1.0
  $11 = 1.0e+20
  $12 = -0.5
  $13 = Inf
  $14 = -Inf
  $15 = (struct pair *) ADDR
  $16 = (a => 1, b => 2)
  $17 = (0 => (a => 1, b => 2), (a => 3, b => 4))
  (a => 1, b => 2) (no-eol)

A variant record shows only the branch its discriminant selects: a value, a range of values, or
the others branch; components the compiler made ("_hidden") do not show.

  $ ada -ex 'print r1' -ex 'print r3' -ex 'print r7' -ex 'set print pretty on' -ex 'print r7'
  $1 = (kind => 1, x => 5)
  $2 = (kind => 3, x => 6)
  $3 = (kind => 7, y => 9, z => 0)
  $4 = (
    kind => 7, 
    y => 9, 
    z => 0
  )

The print settings apply: a string stops at its first null character with "null-stop", is cut
with "..." at the element limit, and repeats are counted past the threshold; with "array-indexes"
each index is shown and the first is not.

  $ ada -ex 'set print null-stop on' -ex 'print name' -ex 'set print null-stop off' \
  >   -ex 'set print elements 4' -ex 'print mixed' -ex 'print table' -ex 'set print elements 200' \
  >   -ex 'set print repeats 3' -ex 'print mixed' -ex 'set print array-indexes on' \
  >   -ex 'print table' -ex 'print/x table' -ex 'print/x p' -ex 'print/d c'
  $1 = "abc"
  $2 = "ab", 'x' <repeats 20 times>...
  $3 = (0 => 1, 2, 3)
  $4 = "ab", 'x' <repeats 20 times>, "c"
  $5 = ([0] = 1, [1] = 2, [2] = 3)
  $6 = ([0x0] = 0x1, [0x1] = 0x2, [0x2] = 0x3)
  $7 = (a => 0x1, b => 0x2)
  $8 = 1
