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
  $15 = (access pair) ADDR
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
each element follows its index and an arrow, and the first index is not shown apart.

  $ ada -ex 'set print null-stop on' -ex 'print name' -ex 'set print null-stop off' \
  >   -ex 'set print elements 4' -ex 'print mixed' -ex 'print table' -ex 'set print elements 200' \
  >   -ex 'set print repeats 3' -ex 'print mixed' -ex 'set print array-indexes on' \
  >   -ex 'print table' -ex 'print/x table' -ex 'print/x p' -ex 'print/d c'
  $1 = "abc"
  $2 = "ab", 'x' <repeats 20 times>...
  $3 = (0 => 1, 2, 3)
  $4 = "ab", 'x' <repeats 20 times>, "c"
  $5 = (0 => 1, 1 => 2, 2 => 3)
  $6 = (0x0 => 0x1, 0x1 => 0x2, 0x2 => 0x3)
  $7 = (a => 0x1, b => 0x2)
  $8 = 1

An unconstrained array arrives through a fat pointer: a record of the data pointer "P_ARRAY"
and the bounds pointer "P_BOUNDS".  It prints the array with the bounds it holds, in every
dimension; a null pointer prints "(null)", and a record that only looks like one "(...?)".

  $ cat > f.c <<'PROGRAM'
  > struct bounds { int LB0; int UB0; };
  > struct fat { int (*P_ARRAY)[3]; struct bounds *P_BOUNDS; };
  > struct bounds2 { int LB0; int UB0; int LB1; int UB1; };
  > struct fat2 { int (*P_ARRAY)[2][2]; struct bounds2 *P_BOUNDS; };
  > struct bogus { int P_ARRAY; };
  > int data[3] = {10, 20, 30};
  > int square[2][2] = {{1, 2}, {3, 4}};
  > struct bounds b = {2, 4};
  > struct bounds2 b2 = {0, 1, 5, 6};
  > struct fat f = {&data, &b}, none = {0, &b};
  > struct fat2 f2 = {&square, &b2};
  > struct fat *null_fat;
  > struct bogus bad = {1};
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds f.c -o f
  $ zox -nx -batch f -ex 'set language ada' -ex 'print f' -ex 'print &f' -ex 'print/x f' \
  >   -ex 'print none' -ex 'print null_fat' -ex 'print f2' -ex 'print bad' 2>&1
  $1 = (fat) (2 => 10, 20, 30)
  $2 = (access fat) (2 => 10, 20, 30)
  $3 = (fat) (2 => 0xa, 0x14, 0x1e)
  $4 = (fat) (null)
  $5 = (access fat) (null)
  $6 = (fat2) (0 => (5 => 1, 2), (5 => 3, 4))
  $7 = (bogus) (...?)

A packed array is named after its unpacked shape, with "___XP" and the element size in bits; its
elements are taken bit by bit, from the most significant end on this big-endian target, and
equal ones are counted past the repeat threshold.

  $ cat > k.c <<'PROGRAM'
  > typedef unsigned int bits[8];
  > typedef unsigned char bits___XP1[1];
  > typedef signed char trits[10];
  > typedef unsigned char trits___XP3[4];
  > typedef unsigned char lost___XP2[1];
  > bits___XP1 flags = {0xf8};
  > trits___XP3 threes = {0x88, 0x00, 0x00, 0x00};
  > lost___XP2 lost;
  > bits plain;
  > trits plain3;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds k.c -o k
  $ zox -nx -batch k -ex 'set language ada' -ex 'print flags' -ex 'print threes' \
  >   -ex 'set print repeats 3' -ex 'print flags' -ex 'set print elements 2' -ex 'print threes' \
  >   -ex 'print lost' 2>&1
  $1 = (0 => 1, 1, 1, 1, 1, 0, 0, 0)
  $2 = (0 => -4, 2, 0, 0, 0, 0, 0, 0, 0, 0)
  $3 = (0 => 1 <repeats 5 times>, 0, 0, 0)
  $4 = (0 => -4, 2...)
  warning: could not find bounds information on packed array
  $5 = (0 => 0 '["00"]')

Types print as Ada declares them: a variant part as "case ... is" with its choices, a fat pointer
as an array of unknown bounds "<>", a packed array with its element size.

  $ ada -ex 'ptype r1' -ex 'ptype d' -ex 'ptype c' -ex 'whatis c' -ex 'ptype table' \
  >   -ex 'ptype pp' -ex 'ptype one' -ex "ptype main'access" -ex 'whatis r1'
  type = record
      kind: int;
      case kind is
          when 1 | 3 .. 4 =>
              x: int;
          when others =>
              y: int;
              z: short;
      end case;
  end record
  type = new pair with record
      c: int;
  end record
  type = (red, green, blue)
  type = color
  type = array (0 .. 2) of int
  type = access record
      a: int;
      b: int;
  end record
  type = <8-byte float>
  type = access function return int
  type = rec
  $ zox -nx -batch f -ex 'set language ada' -ex 'ptype f' -ex 'ptype f2' -ex 'ptype bad'
  type = array (<>) of int
  type = array (<>, <>) of int
  type = array (?) of ? (<mal-formed descriptor>)
  $ zox -nx -batch k -ex 'set language ada' -ex 'ptype flags' -ex 'ptype threes'
  type = array (0 .. 7) of unsigned int <packed: 1-bit elements>
  type = array (0 .. 9) of signed char <packed: 3-bit elements>

A parent with an internal name (an upper-case letter after its last "__") is named as it stands;
a decoded name has dots for "__"; a record without components is "null".

  $ cat > n.c <<'PROGRAM'
  > struct pkg__T1 { int a; };
  > struct pkg__base { int b; };
  > struct empty {};
  > struct from_internal { struct pkg__T1 _parent; int c; } fi;
  > struct from_named { struct pkg__base _parent; int d; } fn;
  > struct empty e;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds n.c -o n
  $ zox -nx -batch n -ex 'set language ada' -ex 'ptype fi' -ex 'ptype fn' -ex 'ptype e' \
  >   -ex 'print fi' -ex 'print e'
  type = new pkg__T1 with record
      c: int;
  end record
  type = new pkg.base with record
      d: int;
  end record
  type = record null; end record
  $1 = (a => 0, c => 0)
  $2 = ()
