Membership in an array's index range, of any dimension, and in a type.  For a type that is not
a range the test is not worked out: it warns and holds, and an expression warns only twice.

  $ cat > m.c <<'PROGRAM'
  > int arr[4] = {1, 2, 3, 4};
  > int grid[2][5];
  > typedef int count;
  > int x = 3;
  > count y;
  > int main(void) { return arr[0] + grid[0][0]; }
  > PROGRAM
  $ yrc -g -T sim.lds m.c -o m
  $ zox -nx -batch m -ex 'set language ada' -ex "print x in arr'range" \
  >   -ex "print 4 in arr'range" -ex "print 4 in grid'range(2)" \
  >   -ex "print 5 not in grid'range(2)" -ex "print x in grid'range(3)" -ex 'print x in arr' \
  >   -ex 'print x in count' -ex 'print (x in count) and (x in count) and (x not in count)' 2>&1
  $1 = true
  $2 = false
  $3 = true
  $4 = true
  invalid dimension number to 'range
  Right operand of 'in' must be type
  warning: Membership test incompletely implemented; always returns true
  $5 = true
  warning: Membership test incompletely implemented; always returns true
  warning: Membership test incompletely implemented; always returns true
  $6 = false
