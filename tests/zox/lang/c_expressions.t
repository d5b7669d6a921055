C expressions need no program: numbers take their type from their digits and suffixes, and
characters and strings print with C's escapes.

  $ zox -nx -batch -ex 'print 1+2*3' -ex 'print 3u - 5' -ex 'whatis 4294967295' \
  >   -ex 'whatis 2147483648' -ex 'whatis 4294967296' -ex 'whatis 10lu' -ex 'whatis 0x1e5' \
  >   -ex 'print 0b101' -ex 'whatis 1.5f' -ex 'whatis 1.2df' -ex 'print 1.10df * 2' 2>&1
  $1 = 7
  $2 = 4294967294
  type = unsigned int
  type = unsigned int
  type = long long
  type = unsigned long
  type = int
  $3 = 5
  type = float
  type = _Decimal32
  $4 = 2.20

  $ zox -nx -batch -ex 'print "a\tb"' -ex "print '\\n'" -ex "print '\\''" \
  >   -ex 'print "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxyz"' -ex 'print "\x41\101\1012"' \
  >   -ex 'print (char)65' -ex 'print {1, 2, 3}' -ex 'print sizeof (int)' -ex 'print ""' \
  >   -ex 'print sizeof "" ""' 2>&1
  $1 = "a\tb"
  $2 = 10 '\n'
  $3 = 39 '\''
  $4 = 'x' <repeats 30 times>, "yz"
  $5 = "AAA2"
  $6 = 65 'A'
  $7 = {1, 2, 3}
  $8 = 4
  $9 = ""
  $10 = 1

Declarators read as C writes them.

  $ zox -nx -batch -ex 'ptype int *' -ex 'ptype char *[3]' -ex 'whatis (const char *) 0' \
  >   -ex 'ptype unsigned' -ex 'ptype long unsigned int' 2>&1
  type = int *
  type = char *[3]
  type = const char *
  type = unsigned int
  type = unsigned long

C++ has its own words.

  $ zox -nx -batch -ex 'print true' -ex 'set language c++' -ex 'print true' \
  >   -ex 'print 1 and 0' -ex 'print static_cast<char>(66)' 2>&1
  No symbol table is loaded.  Use the "file" command.
  $1 = true
  $2 = false
  $3 = 66 'B'

What cannot be read is refused, and the debugger goes on.

  $ zox -nx -batch -ex 'print 1 +' -ex "print 'ab'" -ex "print ''" -ex 'print "abc' \
  >   -ex 'print 0x' -ex 'print 018' -ex 'print 0x10000000000000000' -ex 'print 1.5q' \
  >   -ex 'print 1 # 2' -ex 'print 1 if 2' -ex 'print (1' -ex 'print 2' 2>&1
  A syntax error in expression, near `'.
  Invalid character constant.
  Empty character constant.
  Unterminated string in expression.
  Invalid number "0x".
  Invalid number "018".
  Numeric constant too large.
  Invalid number "1.5q".
  Invalid character '#' in expression.
  Junk after end of expression.
  A syntax error in expression, near `'.
  $1 = 2

  $ python3 -c 'print("print " + "(" * 20000 + "1")' > deep
  $ zox -nx -batch -x deep -ex 'print 3' 2>&1 | cut -c1-40
  deep:1: Error in sourced command file:
  A memory exhausted in expression, near `
  $1 = 3

In radix 16 a name that is also a number is read as the number; "e" is then a digit.

  $ zox -nx -batch -ex 'set input-radix 16' -ex 'print abc' -ex 'print 10' -ex 'print 0t10' \
  >   -ex 'print 1e5' -ex 'set input-radix 0t10' -ex 'print abc' 2>&1
  $1 = 2748
  $2 = 16
  $3 = 10
  $4 = 485
  No symbol table is loaded.  Use the "file" command.

Literals are converted into the program's character set, escaped backslashes and numeric escapes
included.

  $ cat > charset.cmd <<'END'
  > set target-charset IBM1047
  > print/x "Hi\\"
  > print/x '\101'
  > print "Hi"
  > END
  $ zox -nx -batch -x charset.cmd 2>&1
  $1 = {0xc8, 0x89, 0xe0, 0x0}
  $2 = 0x41
  $3 = "Hi"

Macros that the user defines are expanded in expressions, once each.

  $ zox -nx -batch -ex 'macro define ONE 1' -ex 'macro define ADD(a, b) ((a) + (b))' \
  >   -ex 'print ONE + 2' -ex 'print ADD(ONE, 3) * 2' -ex 'macro define S "str"' -ex 'print S' \
  >   -ex 'macro define BAD 1 +' -ex 'print BAD' -ex 'print ONE' 2>&1
  $1 = 3
  $2 = 8
  $3 = "str"
  A syntax error in expression, near `'.
  $4 = 1
