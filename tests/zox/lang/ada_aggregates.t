An aggregate on the right of an assignment gives an array or record its components by
position, by choices (single, ranges, alternatives) and with "others" for the rest.  A record's
parent part counts its components as the record's own.  Extra positional components are
ignored with a warning; choices outside the bounds, unknown component names and aggregates
anywhere else are refused.

  $ cat > a.c <<'PROGRAM'
  > struct pair { int a; int b; };
  > struct triple { struct pair _parent; int c; };
  > int a[4] = {1, 2, 3, 4};
  > int b[3];
  > struct pair p = {1, 2};
  > struct triple t;
  > int main(void) { return a[0] + b[0] + p.a + t.c; }
  > PROGRAM
  $ yrc -g -T sim.lds a.c -o a
  $ zox -nx -batch a -ex 'set language ada' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'set var a := (1 => 7, others => 0)' -ex 'print a' -ex 'print b := (5, 6, 7, 8)' \
  >   -ex 'print b := (1 .. 2 => 9, others => 1)' -ex 'print b := (0 | 2 => 4, 1 => 5)' \
  >   -ex 'print p := (b => 5, a => 4)' -ex 'print t := (a => 1, others => 3)' -ex 'print t' \
  >   -ex 'print p := (c => 1)' -ex 'print b := (7 => 1)' -ex 'print (1, 2)' \
  >   -ex 'print 1 := (1, 2)' 2>&1 |
  >   grep -v -E '^(Connected|Loading|Start|Transfer|Breakpoint|$|[0-9]+	)'
  Warning: the current language does not match this frame.
  $1 = (0 => 0, 7, 0, 0)
  warning: Extra components in aggregate ignored.
  $2 = (0 => 5, 6, 7)
  $3 = (0 => 1, 9, 9)
  $4 = (0 => 4, 5, 4)
  $5 = (a => 4, b => 5)
  $6 = (a => 1, b => 3, c => 3)
  $7 = (a => 1, b => 3, c => 3)
  Unknown component name: c.
  Index in component association out of bounds.
  Aggregates only allowed on the right of an assignment
  Left operand of assignment is not a modifiable lvalue.

Components that are bit fields are assigned their bits alone, whichever end of a byte the
target numbers its bits from.

  $ cat > bf.c <<'PROGRAM'
  > struct flags { unsigned a : 3; unsigned b : 5; unsigned c : 8; } fl = {1, 2, 3};
  > int main(void) { return fl.a; }
  > PROGRAM
  $ yrc -g -T sim.lds bf.c -o big && yrc -EL -g -T sim.lds bf.c -o little
  $ for order in big little; do
  >   zox -nx -batch $order -ex 'set language ada' -ex 'target sim' -ex load -ex 'break main' \
  >     -ex run -ex 'print fl := (a => 5, b => 9, c => 200)' -ex 'print fl' \
  >     -ex 'print fl := (b => 31, others => 0)' -ex 'print/x fl' 2>&1 |
  >     grep -v -E '^(Connected|Loading|Start|Transfer|Breakpoint|$|[0-9]+	)'
  > done
  Warning: the current language does not match this frame.
  $1 = (a => 5, b => 9, c => 200)
  $2 = (a => 5, b => 9, c => 200)
  $3 = (a => 0, b => 31, c => 0)
  $4 = (a => 0x0, b => 0x1f, c => 0x0)
  Warning: the current language does not match this frame.
  $1 = (a => 5, b => 9, c => 200)
  $2 = (a => 5, b => 9, c => 200)
  $3 = (a => 0, b => 31, c => 0)
  $4 = (a => 0x0, b => 0x1f, c => 0x0)
