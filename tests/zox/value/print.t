The print command records each value in the history; "$", "$$" and "$$N" count back from the
newest, and a bare print records the newest again.

  $ zox -batch -ex 'print 1+2*3' -ex 'print/x 255' -ex 'print $1' -ex 'print $$2' \
  >   -ex 'print' -ex 'print $$9' -ex 'print $99' -ex 'output 1+2' -ex 'echo \n' 2>&1
  $1 = 7
  $2 = 0xff
  $3 = 7
  $4 = 7
  $5 = 7
  History does not go back to $$9.
  History has not yet reached $99.
  3

"show values" shows up to ten entries, the last ten without an argument.

  $ zox -batch -ex 'print 1' -ex 'print 2' -ex 'print 3' -ex 'show values' -ex 'show values 1' 2>&1
  $1 = 1
  $2 = 2
  $3 = 3
  $1 = 1
  $2 = 2
  $3 = 3
  $1 = 1
  $2 = 2
  $3 = 3

Arithmetic follows C's conversions: an unsigned int wins over an int of its size, a longer signed
type over a shorter unsigned one; shift counts are taken modulo 64, and division truncates.

  $ zox -batch -ex 'print 3u - 5' -ex 'print 3LL - 5u' -ex 'print 7 / -2' -ex 'print 7 % -2' \
  >   -ex 'print 1 << 65' -ex 'print 1.5 + 2' -ex 'print (char) 300' -ex 'print 5/0' \
  >   -ex 'print 1.0/0' -ex 'print -1.0/0' 2>&1
  $1 = 4294967294
  $2 = -2
  $3 = -3
  $4 = 1
  $5 = 2
  $6 = 3.5
  $7 = 44 ','
  Division by zero
  $8 = inf
  $9 = -inf

The most negative number divided by -1 wraps to itself instead of trapping.

  $ zox -batch -ex 'print ((long long)-9223372036854775807 - 1) / -1' \
  >   -ex 'print ((long long)-9223372036854775807 - 1) % -1' 2>&1
  $1 = -9223372036854775808
  $2 = 0

Only the operand that is taken is evaluated.

  $ zox -batch -ex 'print 0 && 1/0' -ex 'print 1 || 1/0' -ex 'print 1 ? 2 : *(int *)0' \
  >   -ex 'print *(int *)0' 2>&1
  $1 = 0
  $2 = 1
  $3 = 2
  Cannot access memory at address 0x0

Decimal floating point computes in decimal.

  $ zox -batch -ex 'print 1.10df * 2' -ex 'whatis 1.10df * 2' -ex 'print 1e3dd' -ex 'print -1.5df' 2>&1
  $1 = 2.20
  type = _Decimal32
  $2 = 1E+3
  $3 = -1.5

Literals made in the debugger: strings, characters and arrays.

  $ zox -batch -ex 'print "a\tb"' -ex "print 'A'" -ex 'print {1, 2, 3}' -ex 'print sizeof("abc")' 2>&1
  $1 = "a\tb"
  $2 = 65 'A'
  $3 = {1, 2, 3}
  $4 = 4

Errors of a user's expression end the command, never the debugger.

  $ zox -batch -ex 'print 1 +' -ex 'print {1, 2.0}' -ex 'print (1+2)@2' -ex 'print 1@0' \
  >   -ex 'print 2' 2>&1
  A syntax error in expression, near `'.
  array elements must all be the same size
  Only values in memory can be extended with '@'.
  Only values in memory can be extended with '@'.
  $1 = 2

Expression debugging dumps the expression before and after its turn into prefix order.

  $ zox -batch -ex 'set debug expression 1' -ex 'print (1 + 2) * 3' 2>&1 \
  >   | sed -n '/^Expression/,$p' | sed -n 's/^\(Expression: .*\)$/\1/p; s/^	 *[0-9]*  \( *[A-Z_]*\) .*/\1/p'
  Expression: `(1 + 2) * 3'
  BINOP_MUL
    BINOP_ADD
      OP_LONG
      OP_LONG
    OP_LONG

Convenience variables are made by naming them, hold what is assigned to them, and are listed
newest first; run control's $_siginfo is there from the start, void without a program.

  $ zox -batch -ex 'show convenience' -ex 'set $x = 5' -ex 'print $x * 2' \
  >   -ex 'init-if-undefined $x = 9' -ex 'init-if-undefined $y = 9' -ex 'init-if-undefined 1 + 2' \
  >   -ex 'init-if-undefined 1 = 2' -ex 'print $y' -ex 'set $s = "ab"' -ex 'print $s' \
  >   -ex 'print $nothing' -ex 'print $x++' -ex 'set $x += 3' -ex 'print $x' \
  >   -ex 'show convenience' 2>&1
  $_siginfo = void
  $1 = 10
  Init-if-undefined requires an assignment expression.
  The first parameter to init-if-undefined should be a ZOX variable.
  $2 = 9
  $3 = "ab"
  $4 = void
  $5 = 5
  $6 = 9
  $nothing = void
  $s = "ab"
  $y = 9
  $x = 9
  $_siginfo = void

Values made by one command are swept before the next; the history keeps its own.

  $ printf 'set $i = 0\nwhile $i < 3\n  set $i = $i + 1\n  print $i * 10\nend\nprint $$2\n' > loop.zox
  $ zox -batch -x loop.zox 2>&1
  $1 = 10
  $2 = 20
  $3 = 30
  $4 = 10

Operands nested deeper than evaluation can follow give an error, and the session goes on.

  $ zox -batch -ex "print $(printf -- '- %.0s' $(seq 5000))1" -ex "print $(printf -- '- %.0s' $(seq 10))1" 2>&1
  Expression nests too deeply to evaluate.
  $1 = 1

Pointer arithmetic wraps around the address space as the target's does, however large the
count.

  $ zox -nx -batch -ex 'print (int *) 16 + -4' -ex 'print (int *) 4 + 0x4000000000000001' \
  >   -ex 'print (long long *) 8 - 0x7fffffffffffffff' 2>&1
  $1 = (int *) 0x0
  $2 = (int *) 0x8
  $3 = (long long *) 0x10
