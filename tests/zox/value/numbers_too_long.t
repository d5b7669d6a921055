A count in a format, or the number of a history value, that no integer can hold stops growing
instead of overflowing.

  $ zox -nx -batch -ex 'print/99999999999999999999999x 1' -ex 'output/99999999999999999999x 1' \
  >   -ex 'print 1' -ex 'print $99999999999999999999999' -ex 'print $$18446744073709551615' \
  >   -ex 'print $1' 2>&1
  Item count other than 1 is meaningless in "print" command.
  Item count other than 1 is meaningless in "output" command.
  $1 = 1
  Value out of range.
  Value out of range.
  $2 = 1
