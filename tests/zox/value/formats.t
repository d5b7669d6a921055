A format letter after the command shows a scalar another way; size letters and counts belong to
"x", and the instruction format needs memory.

  $ zox -batch -ex 'print/t 5' -ex 'print/t 0' -ex 'print/o 0' -ex 'print/o 8' -ex 'print/x -1' \
  >   -ex 'print/x (short)-1' -ex 'print/d (unsigned short)0xffff' -ex 'print/c 65' \
  >   -ex 'print/u -1' -ex 'print/a 16' -ex 'print/x 1.5' 2>&1
  $1 = 101
  $2 = 0
  $3 = 0
  $4 = 010
  $5 = 0xffffffff
  $6 = 0xffff
  $7 = 65535
  $8 = 65 'A'
  $9 = 4294967295
  $10 = 0x10
  $11 = 0x1

The float format reinterprets an integer's bits.

  $ zox -batch -ex 'print/f 3' -ex 'print/f 1071644672LL << 32' 2>&1
  $1 = 4.20389539e-45
  $2 = 0.5

  $ zox -batch -ex 'print/2x 1' -ex 'print/xb 1' -ex 'print/i 1' -ex 'output/2x 1' -ex 'print/z 1' 2>&1
  Item count other than 1 is meaningless in "print" command.
  Size letters are meaningless in "print" command.
  Format letter "i" is meaningless in "print" command.
  Item count other than 1 is meaningless in "output" command.
  $1 = Undefined output format "z".

The print settings shape aggregates.

  $ zox -batch -ex 'set print elements 4' -ex 'print "abcdefgh"' -ex 'print {1,2,3,4,5,6}' \
  >   -ex 'set print repeats 2' -ex 'print {7,7,7,1}' -ex 'set print array-indexes on' \
  >   -ex 'print {5,6}' -ex 'show print elements' 2>&1
  $1 = "abcd"...
  $2 = {1, 2, 3, 4...}
  $3 = {7 <repeats 3 times>, 1}
  $4 = {[0] = 5, [1] = 6}
  Limit on string chars or array elements to print is 4.

  $ zox -batch -ex 'set output-radix 16' -ex 'print 10' -ex 'set output-radix 2' \
  >   -ex 'show output-radix' -ex 'set input-radix 1' -ex 'show input-radix' 2>&1
  $1 = 0xa
  Unsupported output radix ``decimal 2''; output radix unchanged.
  Default output radix for printing of values is 16.
  Nonsense input radix ``decimal 1''; input radix unchanged.
  Default input radix for entering numbers is 10.
