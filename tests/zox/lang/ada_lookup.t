An Ada name is found by its last components: "count" means both "pkg__count" and
"other__count", and the user chooses from a menu sorted by linkage name.  Entry 0 cancels; with
one symbol wanted there is no "all" entry, and more than one answer is refused.  A dotted name
is matched whole, and "standard." looks only at the library level.  The menu prompts with PS2.

  $ cat > o.c <<'PROGRAM'
  > struct pair { int a; int b; };
  > int pkg__count = 1;
  > int other__count = 2;
  > int pkg__var = 42;
  > int pkg__arr[3] = {10, 20, 30};
  > int pkg__r___XR_pkg__var___XE;
  > int pkg__e___XR_pkg__arr___XEXS1;
  > int pk___XRP_pkg___XE;
  > typedef enum { pkg__var___XE } pkg__old___XR;
  > pkg__old___XR keep_old;
  > struct pair p = {1, 2}, q = {3, 4};
  > int geo__area(int x) { return x * x; }
  > double geo__area__2(double x) { return 3 * x * x; }
  > struct pair pkg__Oadd(struct pair x, struct pair y) {
  >   struct pair s = {x.a + y.a, x.b + y.b};
  >   return s;
  > }
  > _Bool flag__get(void) { return 1; }
  > int num__get(void) { return 7; }
  > int main(void) {
  >   int count = 9;
  >   return pkg__count + other__count + count;
  > }
  > int foo__10(void) { return 10; }
  > int foo__2(void) { return 2; }
  > PROGRAM
  $ yrc -g -T sim.lds o.c -o o
  $ printf '2\n0\n9\n1 2\n1\n' | PS2='choice: ' zox -nx -batch o -ex 'set language ada' \
  >   -ex 'print count' -ex 'print count' -ex 'print count' -ex 'print count' -ex 'ptype foo' \
  >   -ex 'print pkg.count' \
  >   -ex 'print standard.pkg__count' -ex 'print standard.count' \
  >   -ex 'set multiple-symbols cancel' -ex 'print count' 2>&1
  Multiple matches for count
  [0] cancel
  [1] other__count at o.c:3
  [2] pkg__count at o.c:2
  choice: $1 = 1
  Multiple matches for count
  [0] cancel
  [1] other__count at o.c:3
  [2] pkg__count at o.c:2
  choice: cancelled
  Multiple matches for count
  [0] cancel
  [1] other__count at o.c:3
  [2] pkg__count at o.c:2
  choice: Argument must be choice number
  Multiple matches for count
  [0] cancel
  [1] other__count at o.c:3
  [2] pkg__count at o.c:2
  choice: Select no more than 1 of the above
  Multiple matches for foo
  [0] cancel
  [1] foo__2 at o.c:25
  [2] foo__10 at o.c:24
  choice: type = <4-byte integer>
  $2 = 1
  $3 = 1
  No definition of "standard.count" found.
  Multiple matches for count
  canceled because the command is ambiguous
  See set/show multiple-symbol.

When the input ends before an answer, the choice fails and the commands after it still run.

  $ PS2='choice: ' zox -nx -batch o -ex 'set language ada' -ex 'print count' -ex 'print 1' \
  >   < /dev/null 2>&1
  Multiple matches for count
  [0] cancel
  [1] other__count at o.c:3
  [2] pkg__count at o.c:2
  choice: Argument required (one or more choice numbers).
  $1 = 1

The compiler keeps renamings as encoded names: an object renamed whole, a renamed element
("XS1" subscripts by 1), the older form as a one-literal enumeration type, and a package whose
name stands for another's.

  $ zox -nx -batch o -ex 'set language ada' -ex 'print pkg.r' -ex 'print e' -ex 'print old' \
  >   -ex 'print pk.var' 2>&1
  $1 = 42
  $2 = 20
  $3 = 42
  $4 = 42

A renaming of the older form is seen only from inside the subprogram that declares it.

  $ cat > or.c <<'PROGRAM'
  > int pkg__var = 42;
  > typedef enum { pkg__var___XE } pkg__proc__r___XR;
  > pkg__proc__r___XR keep;
  > int pkg__proc(void) { return pkg__var; }
  > int main(void) { return pkg__proc(); }
  > PROGRAM
  $ yrc -g -T sim.lds or.c -o or
  $ zox -nx -batch or -ex 'set language ada' -ex 'target sim' -ex load -ex 'break main' \
  >   -ex 'break pkg__proc' -ex run -ex 'print r' -ex continue -ex 'print r' 2>&1 |
  >   grep -v -E '^(Connected|Loading|Start|Transfer|Breakpoint|$|[0-9]+	)'
  Warning: the current language does not match this frame.
  No definition of "r" in current context.
  $1 = 42

Overloads are told apart by their operands and by the type the context expects; an operator
applied to records calls the program's own "+"; a parameterless function named alone is
called.  What neither decides is the user's choice.  A register or a type name on the left of
an assignment gives no context.  A local variable hides the globals of its name.

  $ printf '2\n2\n' | PS2='choice: ' zox -nx -batch o -ex 'set language ada' -ex 'target sim' -ex load \
  >   -ex 'break main' -ex run -ex 'print p + q' -ex 'print 2 + 3' -ex 'print area(3)' \
  >   -ex 'print area(1.5)' -ex "print integer'(get)" -ex 'print get' -ex 'print num.get' \
  >   -ex 'print nothing(1)' -ex 'print $t0 := get' -ex 'print $t0' -ex 'print integer := 5' \
  >   -ex next -ex 'print count' 2>&1 | grep -v -E '^(Connected|Loading|Start|Transfer|Breakpoint|$|[0-9]+	)'
  Warning: the current language does not match this frame.
  $1 = (a => 4, b => 6)
  $2 = 5
  $3 = 9
  $4 = 6.75
  $5 = 7
  Multiple matches for get
  [0] cancel
  [1] flag__get at o.c:18
  [2] num__get at o.c:19
  choice: $6 = 7
  $7 = 7
  No definition of "nothing" in current context.
  Multiple matches for get
  [0] cancel
  [1] flag__get at o.c:18
  [2] num__get at o.c:19
  choice: $8 = 7
  $9 = 7
  Attempt to use a type name as an expression
  $10 = 9

Completion offers source names: a dotted text matches qualified names only, a plain word also
the names whose last component starts with it; an encoded text ("__") gets encoded names, and
a text in angle brackets the names that can only be typed that way.

  $ zox -nx -batch o -ex 'set language ada' -ex 'complete print pkg.co' -ex 'complete print cou' \
  >   -ex 'complete print pkg__co' -ex 'complete print <pkg__r' -ex 'complete print ar' 2>&1
  print pkg.count
  print other.count
  print pkg.count
  print pkg__count
  print <pkg__r___XR_pkg__var___XE>
  print geo.area
  print pkg.arr

A name with upper case is one of the compiler's own ("pkg__Oadd" is the operator "+"): only a
verbatim text completes to it, an encoded one does not.

  $ zox -nx -batch o -ex 'set language ada' -ex 'complete print pkg__' \
  >   -ex 'complete print <pkg__O' 2>&1 | grep -i oadd
  print <pkg__Oadd>

Units the compiler marks as Ada show their symbols by their source names: in the menu and when
an expression is printed back.

  $ cat > al.c <<'PROGRAM'
  > int pkg__count = 1;
  > int other__count = 2;
  > int main(void) { return pkg__count + other__count; }
  > PROGRAM
  $ yrc -g -S al.c -o al.s
  $ sed -E 's/(\.2byte[[:space:]]+)12([[:space:]]+# DW_AT_language)/\113\2/' al.s > ada.s
  $ yrc -g -T sim.lds ada.s -o al
  $ printf '1\n' | PS2='choice: ' zox -nx -batch al -ex 'set language ada' -ex 'print count' 2>&1
  Multiple matches for count
  [0] cancel
  [1] other.count at al.c:2
  [2] pkg.count at al.c:1
  choice: $1 = 2
  $ zox -nx -batch al -ex 'set language ada' -ex 'set debug expression 1' \
  >   -ex 'print pkg.count + 1' 2>&1 | grep '^Expression'
  Expression: `pkg.count + 1'

A name without debugging information is found among the minimal symbols by the same rules.

  $ echo 'int nodebug__val = 5;' > nd.c
  $ echo 'int main(void) { return 0; }' > ndm.c
  $ yrc -c nd.c -o nd.o && yrc -g -c ndm.c -o ndm.o && yrc -g -T sim.lds ndm.o nd.o -o nd
  $ zox -nx -batch nd -ex 'set language ada' -ex 'print val' -ex 'print nodebug.val' \
  >   -ex 'print standard.val' 2>&1
  $1 = 5
  $2 = 5
  No definition of "standard.val" found.
