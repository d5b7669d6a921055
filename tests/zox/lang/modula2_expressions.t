Modula-2 numbers carry their base as a suffix; a constant is a CARDINAL unless a minus is
before it; comparisons bind looser than AND and OR; keywords are upper case and whole.

  $ m() { zox -nx -batch -ex 'set width 0' -ex 'set language modula-2' -ex "print $1" 2>&1; }
  $ for e in '0FFH' '17B' '101C' '10' '-10' '1.5' '1.5E3' "'a'" '7 DIV 2' '7 MOD 2' '3 = 3' \
  >   '1 = 1 AND 0' '1 OR 0 = 1' '10 # 3' '10 <> 10' 'TRUE' 'FALSE OR TRUE' 'SIZE(INTEGER)' \
  >   'TSIZE(CHAR)' 'INTEGER(3)' '~ 0' 'NOT 1'; do
  >   printf '%s => ' "$e"; m "$e"
  > done
  0FFH => $1 = 255
  17B => $1 = 15
  101C => $1 = 65 'A'
  10 => $1 = 10
  -10 => $1 = -10
  1.5 => $1 = 1.5
  1.5E3 => $1 = 1500
  'a' => $1 = 97 'a'
  7 DIV 2 => $1 = 3
  7 MOD 2 => $1 = 1
  3 = 3 => $1 = TRUE
  1 = 1 AND 0 => $1 = FALSE
  1 OR 0 = 1 => $1 = TRUE
  10 # 3 => $1 = TRUE
  10 <> 10 => $1 = FALSE
  TRUE => $1 = TRUE
  FALSE OR TRUE => $1 = TRUE
  SIZE(INTEGER) => $1 = 4
  TSIZE(CHAR) => $1 = 1
  INTEGER(3) => $1 = 3
  ~ 0 => $1 = TRUE
  NOT 1 => $1 = FALSE

The errors of the lexer and the grammar; the built-in functions and strings parse but do not
evaluate.

  $ for e in '19B' '1E3' '0F.8H' "'ab" "'\\" '"a\1' ':' '1 & 2' '1 := 2 := 3' '1 IN {1}' \
  >   'and' 'CAP(97)' 'MAX(INTEGER)' '"ab"'; do
  >   printf '%s => ' "$e"; m "$e"
  > done
  19B => Invalid digit '9' in octal number.
  1E3 => Invalid digit 'E' in number.
  0F.8H => Floating point numbers must be base 10.
  'ab => Unterminated string or character constant.
  '\ => Unterminated string or character constant.
  "a\1 => Unterminated string or character constant.
  : => Invalid character ':' in expression.
  1 & 2 => A syntax error in expression, near `& 2'.
  1 := 2 := 3 => A syntax error in expression, near `:= 3'.
  1 IN {1} => Sets are not implemented.
  and => No symbol table is loaded.  Use the "symbol-file" command.
  CAP(97) => ZOX does not (yet) know how to evaluate that kind of expression
  MAX(INTEGER) => ZOX does not (yet) know how to evaluate that kind of expression
  "ab" => ZOX does not (yet) know how to evaluate that kind of expression

A failed parse inside a minus leaves the next constant a CARDINAL; no nesting overruns the parser.

  $ zox -nx -batch -ex 'set language modula-2' -ex 'print -' -ex 'whatis 10' -ex 'whatis -10' 2>&1
  A syntax error in expression, near `'.
  type = CARDINAL
  type = INTEGER
  $ m "$(python3 -c "print('(' * 20000 + '1' + ')' * 20000)")" | cut -c1-50
  A memory exhausted in expression, near `((((((((((

Open arrays print with their HIGH, which HIGH() reads; a subscript goes through the pointer.
TRUE and FALSE are whole names.

  $ cat > m.c <<'END'
  > struct open_chars { char *_m2_contents; int _m2_high; };
  > struct open_ints { int *_m2_contents; int _m2_high; };
  > char text[6] = "hello";
  > int numbers[3] = { 7, 8, 9 };
  > struct open_chars a = { text, 4 };
  > struct open_ints n = { numbers, 2 };
  > int i = 1;
  > int main(void) { return i; }
  > END
  $ yrc -g -T sim.lds m.c -o m
  $ zox -nx -batch -ex 'set width 0' -ex 'set language modula-2' -ex 'print a' -ex 'print n' \
  >   -ex 'print HIGH(a)' -ex 'print HIGH(n)' -ex 'print n[i]' -ex 'print a[1]' -ex 'print i[1]' \
  >   -ex 'ptype n' -ex 'whatis numbers' -ex 'print TRUEVALUE' -ex 'set print elements 2' \
  >   -ex 'print a' -ex 'print n' m 2>&1
  $1 = {"hello", HIGH = 4}
  $2 = {{7, 8, 9}, HIGH = 2}
  $3 = 4
  $4 = 2
  $5 = 8
  $6 = 101
  cannot subscript something of type `int'
  type = ARRAY OF int
  type = ARRAY [0..2] OF int
  No symbol "TRUEVALUE" in current context.
  $7 = {"he"..., HIGH = 4}
  $8 = {{7, 8...}, HIGH = 2}
