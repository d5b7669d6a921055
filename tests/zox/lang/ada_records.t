A tagged object is shown as the type its tag names: the run time's dispatch table leads to the
type's expanded name, which names the derived record.  Components of the extension are reached
through a pointer to the parent type; their type is unknown until the object is read.  A
"___XVZ" variable gives an object's real size.

  $ cat > t.c <<'PROGRAM'
  > struct ada__tags__type_specific_data { int idepth; char *expanded_name; };
  > struct ada__tags__dispatch_table { struct ada__tags__type_specific_data *tsd; };
  > struct shape { struct ada__tags__dispatch_table *_tag; int x; };
  > struct circle { struct shape _parent; int r; };
  > struct ada__tags__type_specific_data circle_tsd = {1, "CIRCLE"};
  > struct ada__tags__dispatch_table circle_dt = {&circle_tsd};
  > struct ada__tags__type_specific_data shape_tsd = {0, "SHAPE"};
  > struct ada__tags__dispatch_table shape_dt = {&shape_tsd};
  > struct circle c = {{&circle_dt, 1}, 5};
  > struct shape s = {&shape_dt, 2};
  > struct shape *sp = (struct shape *)&c;
  > struct point { int a, b, c, d; } pt = {1, 2, 3, 4};
  > int point___XVZ = 24;
  > int main(void) { return c.r + s.x + sp->x + pt.a; }
  > PROGRAM
  $ yrc -g -T sim.lds t.c -o t
  $ zox -nx -batch t -ex 'set language ada' -ex 'print *sp' -ex 'print sp.all' -ex 'print s' \
  >   -ex "print sp.all'tag" -ex "print s'tag" -ex 'print sp.r' -ex 'print sp.all.r' \
  >   -ex 'print c.x' -ex 'print s.r' -ex 'ptype sp.r' -ex 'ptype c' -ex "print pt'size" \
  >   -ex "print s'size" 2>&1 | sed 's/0x[0-9a-f]*/ADDR/'
  $1 = (x => 1, r => 5)
  $2 = (x => 1, r => 5)
  $3 = (x => 2)
  $4 = (access ada.tags.dispatch_table) ADDR (circle)
  $5 = (access ada.tags.dispatch_table) ADDR (shape)
  $6 = 5
  $7 = 5
  $8 = 1
  There is no member named r.
  type = <void>
  type = new shape with record
      r: int;
  end record
  $9 = 192
  $10 = 64

A variant part is laid out for the object: a discriminant that no branch chooses leaves the
object without one, and a component is found in the branch the object has.

  $ cat > vr.c <<'PROGRAM'
  > struct with_x { int x; };
  > union REC___kind___XVN { struct with_x S1R3T4; };
  > struct rec { int kind; union REC___kind___XVN v; };
  > struct rec r5 = {5, {{6}}}, r3 = {3, {{7}}};
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds vr.c -o vr
  $ zox -nx -batch vr -ex 'set language ada' -ex 'print r5' -ex 'print r3' -ex 'print r3.x' \
  >   -ex 'print r5.x' -ex "print r5'size" -ex "print r3'size" 2>&1
  $1 = (kind => 5)
  $2 = (kind => 3, x => 7)
  $3 = 7
  There is no member named x.
  $4 = 32
  $5 = 64

A component's type, asked for before any object is read, may come from any branch; a name that
no branch has, or a selection from what is not a record, is refused.

  $ zox -nx -batch vr -ex 'set language ada' -ex 'whatis r5.x' -ex 'whatis r5.nothing' \
  >   -ex 'whatis r5.kind.x' 2>&1
  type = int
  Type rec has no component named nothing
  Type int is not a structure or union type

A record of one component "F" is a wrapper that aligns what it holds, and prints as that; unless
PAD types are not trusted and a parallel "___XVS" type names the real type instead.

  $ cat > pad.c <<'PROGRAM'
  > struct wrapped { int F; } w = {5};
  > struct inner { short a; short b; };
  > struct other { int whole; };
  > struct boxed { struct inner F; } bx = {{1, 2}};
  > struct boxed___XVS { int other; } keep;
  > struct other keep2;
  > int main(void) { return w.F; }
  > PROGRAM
  $ yrc -g -T sim.lds pad.c -o pad
  $ zox -nx -batch pad -ex 'set language ada' -ex 'print w' -ex 'print bx' \
  >   -ex 'set ada trust-PAD-over-XVS off' -ex 'print w' -ex 'print bx' 2>&1
  $1 = 5
  $2 = (a => 1, b => 2)
  $3 = 5
  $4 = (whole => 65538)
