Through a fat pointer (a record of "P_ARRAY" and "P_BOUNDS") or a thin one (a pointer at the
data of a "___XUT" record, whose "BOUNDS" lie just before the data), an array takes
dereferences, subscripts and slices at its own bounds, and answers its attributes.  The type of
a dereference is known before the object is read only without its bounds.

  $ cat > d.c <<'PROGRAM'
  > struct bounds { int LB0; int UB0; };
  > struct fat { int (*P_ARRAY)[3]; struct bounds *P_BOUNDS; };
  > struct arr___XUT { struct bounds BOUNDS; int data[1]; };
  > typedef struct arr___XUT *arr;
  > int data[3] = {10, 20, 30};
  > struct bounds b = {2, 4};
  > struct fat f = {&data, &b};
  > struct { struct bounds b; int d[3]; } storage = {{2, 4}, {10, 20, 30}};
  > arr tp = (arr)&storage.d;
  > arr tnull;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds d.c -o d
  $ zox -nx -batch d -ex 'set language ada' -ex 'print f.all' -ex 'print f(3)' \
  >   -ex "print f'length" -ex "print f'first" -ex "print f'last" -ex 'print f(2 .. 3)' \
  >   -ex 'print f.all(4)' -ex 'print f(3 .. 2)' -ex 'ptype f.all' -ex 'print tp' \
  >   -ex 'ptype tp' -ex 'print tp(3)' -ex "print tp'length" -ex 'print tp.all' \
  >   -ex 'print tp(3 .. 4)' -ex 'print tnull' -ex 'print tnull.all' 2>&1
  $1 = (2 => 10, 20, 30)
  $2 = 20
  $3 = 3
  $4 = 2
  $5 = 4
  $6 = (2 => 10, 20)
  $7 = 30
  $8 = ()
  type = array (0 .. 2) of int
  $9 = (arr) (2 => 10, 20, 30)
  type = array (<>) of int
  $10 = 20
  $11 = 3
  $12 = (2 => 10, 20, 30)
  $13 = (3 => 20, 30)
  $14 = (arr) (null)
  Bounds unavailable for null array pointer.

Only arrays and functions take a parenthesised list, and an array as many subscripts as it has
dimensions.

  $ cat > c.c <<'PROGRAM'
  > struct bounds { int LB0; int UB0; };
  > struct fat { int (*P_ARRAY)[3]; struct bounds *P_BOUNDS; };
  > int data[3] = {10, 20, 30};
  > struct bounds b = {2, 4};
  > struct fat f = {&data, &b};
  > struct bounds *bp = &b;
  > int *ip = data;
  > int n = 3;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds c.c -o c
  $ zox -nx -batch c -ex 'set language ada' -ex 'print f(2, 3)' -ex 'print b(1)' \
  >   -ex 'print bp(1)' -ex 'print ip(1)' -ex 'print n(1)' -ex 'print data(1, 2)' \
  >   -ex 'print n.x' 2>&1
  wrong number of subscripts; expecting 1
  cannot subscript or call a record
  cannot subscript or call a record
  cannot subscript or call something of type `access int'
  Attempt to index or call something other than an array or function
  too many subscripts (1 expected)
  Type int is not a structure or union type
