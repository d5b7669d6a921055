Arrays are equal when their lengths and contents are; an array compared with anything else is
refused.

  $ cat > e.c <<'PROGRAM'
  > struct pair { int a; int b; };
  > int a1[3] = {1, 2, 3}, a2[3] = {1, 2, 3}, a3[3] = {1, 2, 4};
  > short s3[3] = {1, 2, 3};
  > struct pair p;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds e.c -o e
  $ zox -nx -batch e -ex 'set language ada' -ex 'print a1 = a2' -ex 'print a1 = a3' \
  >   -ex 'print a1 /= a3' -ex 'print a1 = s3' -ex 'print a1 = p' -ex 'print 1 = 1' 2>&1
  $1 = true
  $2 = false
  $3 = true
  $4 = false
  Attempt to compare array with non-array
  $5 = true

A sum or difference has the type of its left operand, as Ada mixes no types in arithmetic; a
pointer moves by the right operand in bytes.

  $ zox -nx -batch e -ex 'set language ada' -ex 'print 1 + 2.5' -ex 'print 2.5 + 1' \
  >   -ex "print character'('a') + 1" -ex 'print a2(1) - a1(0)' -ex "print (a1(0)'access + 4).all" 2>&1
  $1 = 3
  $2 = 3.5
  $3 = 98 'b'
  $4 = 1
  $5 = 2
