Fortran operators come all in lower or all in upper case; "**" groups to the right and binds
tighter than a minus; numbers take C's prefixes and a "d" exponent; a string doubles its quotes.

  $ f() { zox -nx -batch -ex 'set width 0' -ex 'set language fortran' -ex "print $1" 2>&1; }
  $ for e in '3 .gt. 2' '3 .LT. 2' '1 .eq. 1 .and. 2 .ne. 3' '.not. .true.' '1 .eqv. 1' \
  >   '1 .neqv. 1' '-2**2' '2**3**2' '7 / 2' '.FALSE.' '0x1F' '017' '0d17' '1.5d2' '1.5e2' \
  >   '10l' '10u' '(1.5, 2)' 'sizeof(integer)' 'sizeof(complex_16)' '(real) 3' "'x'" \
  >   "'it''s'" "'abbbbbbbbbbbbc'"; do
  >   printf '%s => ' "$e"; f "$e"
  > done
  3 .gt. 2 => $1 = .TRUE.
  3 .LT. 2 => $1 = .FALSE.
  1 .eq. 1 .and. 2 .ne. 3 => $1 = .TRUE.
  .not. .true. => $1 = .FALSE.
  1 .eqv. 1 => $1 = .TRUE.
  1 .neqv. 1 => $1 = .FALSE.
  -2**2 => $1 = 4
  2**3**2 => $1 = 512
  7 / 2 => $1 = 3
  .FALSE. => $1 = .FALSE.
  0x1F => $1 = 31
  017 => $1 = 15
  0d17 => $1 = 17
  1.5d2 => $1 = 150
  1.5e2 => $1 = 150
  10l => $1 = 10
  10u => $1 = 10
  (1.5, 2) => $1 = (1.5,2)
  sizeof(integer) => $1 = 4
  sizeof(complex_16) => $1 = 16
  (real) 3 => $1 = 3
  'x' => $1 = 'x'
  'it''s' => $1 = 'it\'s'
  'abbbbbbbbbbbbc' => $1 = 'a', 'b' <repeats 12 times>, 'c'

Errors; type keywords are whole names, so realpart and integer_x are the program's names.

  $ for e in '12abc' "''" "'open" '1, 2' '#' 'x .And. y' 'realpart' 'integer_x'; do
  >   printf '%s => ' "$e"; f "$e"
  > done
  12abc => Invalid number "12abc".
  '' => Invalid character ''' in expression.
  'open => Invalid character ''' in expression.
  1, 2 => A syntax error in expression, near `, 2'.
  # => Invalid character '#' in expression.
  x .And. y => No symbol table is loaded.  Use the "file" command.
  realpart => No symbol table is loaded.  Use the "file" command.
  integer_x => No symbol table is loaded.  Use the "file" command.
  $ f "$(python3 -c "print('(' * 20000 + '1' + ')' * 20000)")" | cut -c1-50
  A memory exhausted in expression, near `((((((((((
  $ zox -nx -batch -ex 'set language fortran' -ex 'ptype integer' -ex 'whatis 1.5' \
  >   -ex 'ptype complex_16' -ex 'info common' 2>&1
  type = integer
  type = real*8
  type = complex*16
  No frame selected

Arrays print as columns of parentheses, the first subscript fastest, each array with its own
strides; "%" selects a component; a record that points to itself is named by its tag.

  $ cat > f.c <<'END'
  > struct point { int x; int y; };
  > struct holder { int v[2]; struct point p; };
  > struct node { int v; struct node *next; };
  > int a[3][2] = { { 1, 2 }, { 3, 4 }, { 5, 6 } };
  > struct point r = { 7, 8 };
  > struct holder h[2] = { { { 1, 2 }, { 3, 4 } }, { { 5, 6 }, { 7, 8 } } };
  > struct node n = { 1, 0 };
  > char c = 65;
  > int main(void) { return r.x; }
  > END
  $ yrc -g -T sim.lds f.c -o f
  $ zox -nx -batch -ex 'set width 0' -ex 'set language fortran' -ex 'print a' -ex 'print a(1,2)' \
  >   -ex 'print r%x' -ex 'print r' -ex 'print h' -ex 'print c' -ex 'print r%y .gt. r%x' \
  >   -ex 'ptype a' -ex 'ptype r' -ex 'whatis h' -ex 'ptype n' -ex 'set print elements 3' \
  >   -ex 'print a' f 2>&1
  $1 = (( 1, 2) ( 3, 4) ( 5, 6) )
  $2 = 6
  $3 = 7
  $4 = ( 7, 8 )
  $5 = (( (1, 2), ( 3, 4 ) ), ( (5, 6), ( 7, 8 ) ))
  $6 = 65 'A'
  $7 = .TRUE.
  type = int (0:1,0:2)
  type = Type point
      int :: x
      int :: y
  End Type point
  type = holder (0:1)
  type = Type node
      int :: v
  PTR TO -> ( node :: next)
  End Type node
  $8 = (( 1, 2) ( 3, ...) ...)

"info common" (and "lc" in XDB mode) looks for blocks of the function of the selected frame; no
symbol reader records any.

  $ zox -nx -batch --xdb -ex 'file f' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'set language fortran' -ex 'info common' -ex 'info common FOO' -ex 'lc FOO' 2>&1 |
  >   sed -n '/^All/,$p'
  All COMMON blocks visible at this level:
  
  Cannot locate the common block FOO in function 'main'
  Cannot locate the common block FOO in function 'main'

Arrays with the lower bound 1 that Fortran gives them, a logical and a complex number come from
stabs: a(2,3) is the last element of a 2x3 array, a section slices the last subscript, and a
dimension starting at 1 shows only its upper bound.

  $ stabs-program b <<'SOURCE'
  > 	.stabs	"b.f",100,0,0,.Ltext
  > 	.stabs	"integer:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"a:G2=ar1;1;3;3=ar1;1;2;1",32,0,0,0
  > 	.stabs	"point:T4=s8x:1,0,32;y:1,32,32;;",128,0,0,0
  > 	.stabs	"r:G4",32,0,0,0
  > 	.stabs	"flag:G5=-24",32,0,0,0
  > 	.stabs	"z:G6=-25",32,0,0,0
  > 	.data
  > 	.globl	a, r, flag, z
  > a:	.word	1, 2, 3, 4, 5, 6
  > r:	.word	7, 8
  > flag:	.word	1
  > z:	.float	1.5, 2.0
  > SOURCE
  $ zox -nx -batch b -ex 'set language fortran' -ex 'print a' -ex 'print a(2,3)' \
  >   -ex 'print a(1,2)' -ex 'print a(1:2,3)' -ex 'print r%x' -ex 'print flag' -ex 'print z' \
  >   -ex 'ptype a' -ex 'whatis flag' -ex 'print a(2,3) .gt. r%x' -ex 'print a(1,4)' 2>&1
  $1 = (( 1, 2) ( 3, 4) ( 5, 6) )
  $2 = 6
  $3 = 3
  $4 = (( 1, 2) ( 3, 4) )
  $5 = 7
  $6 = .TRUE.
  $7 = (1.5,2)
  type = integer (2,3)
  type = logical
  $8 = .FALSE.
  no such vector element
