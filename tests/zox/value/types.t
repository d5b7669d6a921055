whatis and ptype evaluate for the type alone: nothing is divided or read.

  $ zox -batch -ex 'ptype 1.5' -ex 'whatis 1/0' -ex 'whatis (char)1 << 1L' -ex "whatis -'a'" \
  >   -ex 'whatis 1.0f + 1.0f' -ex 'whatis (unsigned short)1 + (short)1' -ex 'whatis 1u + 1' \
  >   -ex 'whatis *(int *)0' -ex 'whatis (int (*)[3])0' -ex 'print sizeof(int[10])' 2>&1
  type = double
  type = int
  type = int
  type = int
  type = float
  type = int
  type = unsigned int
  type = int
  type = int (*)[3]
  $1 = 40

Without an argument they describe the newest history value.

  $ zox -batch -ex 'whatis' -ex 'print (short)5' -ex 'whatis' -ex 'ptype struct nosuch' 2>&1
  The history is empty.
  $1 = 5
  type = short
  No struct type named nosuch.

Assignment needs a modifiable location.

  $ zox -batch -ex 'set var 3 = 4' -ex 'print 1' -ex 'print $1 = 3' -ex 'call 5' 2>&1
  Left operand of assignment is not an lvalue.
  $1 = 1
  Left operand of assignment is not a modifiable lvalue.
  $2 = 5

The maintainers' dump shows the raw records, with the host's addresses.

  $ zox -batch -ex 'maintenance print type char' 2>&1 | sed 's/0x[0-9a-f]*/@/g' | sed -n '1,5p;12p'
  type node @
  name 'char' (@)
  tagname '<NULL>' (@)
  code @ (TYPE_CODE_INT)
  length 1
  flags TYPE_FLAG_NOSIGN
