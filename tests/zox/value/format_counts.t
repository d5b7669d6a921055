A count in a format that no int can hold stops growing instead of overflowing.

  $ zox -nx -batch -ex 'print/99999999999999999999999x 1' -ex 'output/99999999999999999999x 1' 2>&1
  Item count other than 1 is meaningless in "print" command.
  Item count other than 1 is meaningless in "output" command.
