Java literals carry Java's types: an int is 32 bits, 10L is long, a value beyond 0x80000000 is
unsigned 64-bit, one suffix letter types a float, and a leading 0 reads in octal.

  $ p() { zox -nx -batch -ex 'set width 0' -ex 'set language java' -ex "$1" 2>&1; }
  $ for e in '1 + 2 * 3' '7 / 2' '10 % 3' '-7 / 2' '1 << 4' '5 >> 1' '~0' '6 & 3' '6 ^ 3' \
  >   '6 | 3' '1 < 2 && 2 > 3' '0 || 1' '1 < 2 ? 3 : 4' '1 == 1' '1 != 1' 'true' '!true' \
  >   '010' '0x10' '0d19' '0x7fffffff + 1' '1.5' '1.5f' '1e3' '1e+3' '.5' "'a'" "'\\n'" \
  >   '(int) -7.5' '(byte) 300' '(char) 65' '(long) 1 << 40' '{1, 2, 3}' '1, 2' '+3' '- -3'; do
  >   printf '%s => ' "$e"; p "print $e"
  > done
  1 + 2 * 3 => $1 = 7
  7 / 2 => $1 = 3
  10 % 3 => $1 = 1
  -7 / 2 => $1 = -3
  1 << 4 => $1 = 16
  5 >> 1 => $1 = 2
  ~0 => $1 = -1
  6 & 3 => $1 = 2
  6 ^ 3 => $1 = 5
  6 | 3 => $1 = 7
  1 < 2 && 2 > 3 => $1 = false
  0 || 1 => $1 = true
  1 < 2 ? 3 : 4 => $1 = 3
  1 == 1 => $1 = true
  1 != 1 => $1 = false
  true => $1 = true
  !true => $1 = false
  010 => $1 = 8
  0x10 => $1 = 16
  0d19 => $1 = 19
  0x7fffffff + 1 => $1 = -2147483648
  1.5 => $1 = 1.5
  1.5f => $1 = 1.5
  1e3 => $1 = 1000
  1e+3 => $1 = 1000
  .5 => $1 = 0.5
  'a' => $1 = 'a'
  '\n' => $1 = '\n'
  (int) -7.5 => $1 = -7
  (byte) 300 => $1 = 44
  (char) 65 => $1 = 'A'
  (long) 1 << 40 => $1 = 1099511627776
  {1, 2, 3} => $1 = {1, 2, 3}
  1, 2 => $1 = 2
  +3 => $1 = 3
  - -3 => $1 = 3
  $ for e in '10L' '10' '0x80000000' '0x80000001' '1.5f' '1.5' '1.5D' "'a'" 'true' 'boolean[][]' \
  >   'byte' 'short'; do
  >   printf '%s => ' "$e"; p "ptype $e"
  > done
  10L => type = long
  10 => type = int
  0x80000000 => type = int
  0x80000001 => type = unsigned long long
  1.5f => type = float
  1.5 => type = double
  1.5D => type = double
  'a' => type = char
  true => type = boolean
  boolean[][] => type = boolean[1][1]
  byte => type = byte
  short => type = short
  $ p 'show language'
  The current source language is "java".

The scanner's and the parser's errors; "if" ends an expression without being read, and a string
literal parses but cannot be evaluated.

  $ for e in '08' '1.5x' '1.5ff' '99999999999999999999' "''" '#' '@' '"open' '1 2' '1 +' \
  >   '"ab"' '""' '1, "ab"' '1 if 2' 'new int[3]' 'new Foo[2][]'; do
  >   printf '%s => ' "$e"; p "print $e"
  > done
  08 => Invalid number "08"
  1.5x => Invalid number "1.5x"
  1.5ff => Invalid number "1.5ff"
  99999999999999999999 => Numeric constant too large
  '' => Empty character constant
  # => Invalid character '#' in expression
  @ => Invalid character '@' in expression
  "open => Unterminated string in expression
  1 2 => syntax error: near `2'
  1 + => syntax error: near `'
  "ab" => not implemented - java_value_string
  "" => not implemented - java_value_string
  1, "ab" => not implemented - java_value_string
  1 if 2 => Junk after end of expression.
  new int[3] => No run-time class object for int[]
  new Foo[2][] => No class named `Foo'
  $ p 'print 1 ? 2 : "never"'
  $1 = 2

With input radix 16 a name made of digit letters is a number, and after "." it is a field name.

  $ zox -nx -batch -ex 'set language java' -ex 'set input-radix 16' -ex 'print ff' \
  >   -ex 'print ff + 1' -ex 'print fg' 2>&1
  $1 = 255
  $2 = 256
  No symbol table is loaded.  Use the "file" command

Names: a dotted name is a variable and its fields, or a class and its member; a subscripted
name reads the array before the index; a parenthesised class name casts to a pointer to it.

  $ cat > p.c <<'END'
  > struct Foo { int a; struct { int g; } f; };
  > struct Foo obj = { 3, { 9 } };
  > struct Foo *ptr = &obj;
  > int arr[4] = { 10, 20, 30, 40 };
  > int i = 2;
  > int x = 7, y = 2;
  > int main(void) { return arr[i]; }
  > END
  $ yrc -g -T sim.lds p.c -o p
  $ zox -nx -batch -ex 'set width 0' -ex 'set language java' -ex 'print obj.a' \
  >   -ex 'print obj.f.g' -ex 'print arr[i]' -ex 'print arr[i + 1] * x' -ex 'set $k = 1' \
  >   -ex 'print arr[$k]' \
  >   -ex 'whatis (Foo) ptr' -ex 'print ((Foo) ptr).a' -ex 'print ((Foo) ptr).f.g' \
  >   -ex 'print (x) y' -ex 'print (x) - y' -ex 'print (int) -x' -ex 'print x++ + y' \
  >   -ex 'print nosuch' -ex 'print a.b.c' -ex 'print Foo.zz' -ex 'print new Foo()' \
  >   -ex 'print (obj).m()' -ex 'print super.m()' -ex 'print 1[0]' -ex 'print obj[0]' \
  >   -ex 'print x = y = 1' p 2>&1
  $1 = 3
  $2 = 9
  $3 = 30
  $4 = 280
  $5 = 20
  type = Foo
  $6 = 3
  $7 = 9
  Invalid cast expression
  $8 = 5
  $9 = -7
  Cannot access memory at address 0x* (glob)
  No symbol "nosuch" in current context
  unknown type `a.b.c'
  There is no field named zz
  No run-time class object for Foo
  Form of method invocation not implemented
  Form of method invocation not implemented
  cannot subscript something of type `int'
  cannot subscript requested type
  syntax error: near `= 1'
