Ada expressions need no program.  Literals may be based, with underscores and an exponent;
"mod" takes the sign of the right operand and "rem" that of the left; the attributes of the
primitive types give their bounds.

  $ ada() { zox -nx -batch -ex 'set language ada' "$@" 2>&1; }
  $ ada -ex 'print 16#ff#e1' -ex 'print (-7) mod 2' -ex "print Integer'Last" \
  >   -ex 'print 1_000' -ex 'print 2#101#' -ex 'print 1e3' -ex 'print 0x1F' -ex 'print 1.5e+3' \
  >   -ex 'print 7 rem -2' -ex 'print -7 / 2' -ex 'print 2 ** 10' -ex 'print abs (-3)' \
  >   -ex 'print - 2 ** 2' -ex 'print -2 * 3 + 1' -ex 'print 2 + 3 -- the rest is a comment'
  $1 = 4080
  $2 = 1
  $3 = 2147483647
  $4 = 1000
  $5 = 5
  $6 = 1000
  $7 = 31
  $8 = 1500.0
  $9 = 1
  $10 = -3
  $11 = 1024
  $12 = 3
  $13 = -4
  $14 = -5
  $15 = 5

An integer literal takes the narrowest of int, long, unsigned long and long long that holds it.

  $ ada -ex 'whatis 2147483647' -ex 'whatis 2147483648' -ex 'whatis 4294967296' \
  >   -ex 'print 18446744073709551616' -ex 'print 9e19' -ex 'print 17#1#' -ex 'print 2#102#' \
  >   -ex 'print 16#1.8#' -ex 'print 5 / 0' -ex 'print 5 mod 0'
  type = int
  type = unsigned long
  type = long long
  Integer literal out of range
  Integer literal out of range
  Invalid base: 17.
  Invalid digit `2' in based literal
  Based real literals not implemented yet.
  second operand of / must not be zero.
  second operand of mod must not be zero.

Attributes are found by any unambiguous abbreviation, with or without a type before them.

  $ ada -ex "print Integer'First" -ex "print Natural'Last" -ex "print Long_Long_Integer'Last" \
  >   -ex "print Integer'Size" -ex "print Long_Long_Float'Size" -ex "print Integer'Min (3, 4)" \
  >   -ex "print 'Max (3, 9)" -ex "print Character'Val (65)" -ex "print Character'Pos ('a')" \
  >   -ex "print Integer'(5)" -ex "print Integer' Len" -ex "print Integer'Length" \
  >   -ex "print Integer'Acc" -ex "print Integer'Si" -ex "print Integer'Fo" -ex "print 5'Val (1)" \
  >   -ex "print Integer'Modulus" -ex "print \"abc\"'Length" -ex "print \"abc\"(2)"
  $1 = -2147483648
  $2 = 2147483647
  $3 = 9223372036854775807
  $4 = 32
  $5 = 64
  $6 = 3
  $7 = 9
  $8 = 65 'A'
  $9 = 97
  $10 = 5
  the 'length attribute applies only to array types
  the 'length attribute applies only to array types
  ambiguous attribute name: `Acc'
  ambiguous attribute name: `Si'
  unrecognized attribute: `Fo'
  Error in expression, near ` (1)'.
  'modulus must be applied to modular type
  $11 = 3
  $12 = 98 'b'

Characters and strings: a bracketed pair of hexadecimal digits stands for that character, and
a bracketed tripled quote for a quote.

  $ ada -ex "print 'A'" -ex "print '[\"41\"]'" -ex 'print "a["22"]b"' -ex 'print "["""]"' \
  >   -ex 'print "abc"' -ex 'print "abc' -ex 'print true and then false' -ex 'print 1 = 1' \
  >   -ex 'print not true' -ex 'print null' -ex 'print 1 = 1 = 1' -ex 'print 2 # 3'
  $1 = 65 'A'
  $2 = 65 'A'
  $3 = "a""b"
  $4 = """"
  $5 = "abc"
  ill-formed or non-terminated string literal
  $6 = false
  $7 = true
  $8 = false
  $9 = 0
  Error in expression, near ` 1'.
  Invalid character '#' in expression.

Nesting is bounded, so no expression can exhaust the debugger.

  $ ada -ex "print $(python3 -c "print('(' * 20000 + '1' + ')' * 20000)")" | cut -c1-30
  Error in expression, near `(((
  $ ada -ex "print $(python3 -c "print('- ' * 2000 + '1')")"
  $1 = 1

Membership in a range compares against both bounds.

  $ ada -ex 'print 3 in 1 .. 5' -ex 'print 7 in 1 .. 5' -ex 'print 7 not in 1 .. 5' \
  >   -ex 'print -1 in 0 .. 1' -ex 'print 1 in 1..1 and 2 in 3 .. 4'
  $1 = true
  $2 = false
  $3 = true
  $4 = false
  $5 = false

An expression nested too deeply for the debugger to work through is refused, however the
nesting comes about, and the session goes on.

  $ python3 -c "print('print ' + '+'.join(['1'] * 200000))" > sum.zox
  $ python3 -c "print('print ' + '(' * 50000 + '1' + ')' * 50000)" > parens.zox
  $ zox -nx -batch -ex 'set language ada' -x sum.zox -x parens.zox -ex 'print 2' 2>&1 | cut -c1-60
  sum.zox:1: Error in sourced command file:
  Expression nests too deeply to evaluate.
  parens.zox:1: Error in sourced command file:
  Error in expression, near `(((((((((((((((((((((((((((((((((
  $1 = 2
