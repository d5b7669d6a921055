An array's "___XA" parallel type names its index subtypes, whose "___XD" names carry the
bounds: both after "LU", a negative one with "m", or from the variables "NAME___L" and
"NAME___U" when a letter is missing ("?" when there is no such variable).

  $ cat > x.c <<'PROGRAM'
  > typedef int vec[10];
  > struct vec___XA { char idx___XDLU_1__10; };
  > typedef int neg[9];
  > struct neg___XA { char n___XDLU_4m__4; };
  > typedef int dyn[5];
  > struct dyn___XA { char d___XD; };
  > typedef int half[5];
  > struct half___XA { char h___XDL_2; };
  > struct vec___XA keep1; struct neg___XA keep2; struct dyn___XA keep3; struct half___XA keep4;
  > int d___L = 3, d___U = 7;
  > vec v; neg n; dyn d; half h;
  > int main(void) { return v[0] + n[0] + d[0] + h[0]; }
  > PROGRAM
  $ yrc -g -T sim.lds x.c -o x
  $ zox -nx -batch x -ex 'set language ada' -ex 'ptype v' -ex 'ptype n' -ex 'ptype d' \
  >   -ex 'ptype h' -ex 'whatis v' 2>&1
  type = array (1 .. 10) of int
  type = array (-4 .. 4) of int
  type = array (3 .. 7) of int
  type = array (2 .. ?) of int
  type = vec

A scalar type whose name carries "___XD" answers 'First and 'Last from its name, or from the
variables NAME___L and NAME___U; a bound that neither gives is the lower bound (or 1), with a
warning that an expression prints at most twice.  Names with upper-case letters are typed in
angle brackets.

  $ cat > r.c <<'PROGRAM'
  > typedef int small___XDLU_1__10;
  > typedef int neg___XDLU_5m__3;
  > typedef int half___XDL_2;
  > typedef int dyn___XD;
  > int dyn___L = 3, dyn___U = 9;
  > typedef unsigned char byte;
  > small___XDLU_1__10 s1; neg___XDLU_5m__3 s2; half___XDL_2 s3; dyn___XD s4; byte s5;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds r.c -o r
  $ zox -nx -batch r -ex 'set language ada' -ex "print <small___XDLU_1__10>'first" \
  >   -ex "print <small___XDLU_1__10>'last" -ex "print <neg___XDLU_5m__3>'first" \
  >   -ex "print <dyn___XD>'first" -ex "print <dyn___XD>'last" -ex "print byte'last" \
  >   -ex "print integer'first" \
  >   -ex "print <half___XDL_2>'last + <half___XDL_2>'last + <half___XDL_2>'last" 2>&1
  $1 = 1
  $2 = 10
  $3 = -5
  $4 = 3
  $5 = 9
  $6 = 255 '["ff"]'
  $7 = -2147483648
  warning: Unknown upper bound, using 2.
  warning: Unknown upper bound, using 2.
  $8 = 6
