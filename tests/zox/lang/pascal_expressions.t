Pascal reads its own operators in any case: "/" between integers divides as reals, "div" and
"mod" as integers, and the multiplying operators bind looser than "+" as Pascal groups them.

  $ p() { zox -nx -batch -ex 'set width 0' -ex 'set language pascal' -ex "print $1" 2>&1; }
  $ for e in '7 / 2' '7 div 2' '7 mod 3' '1 + 2 div 3' '3 = 1 + 2' '3 <> 3' '2 < 3' '5 AND 3' \
  >   '5 And 3' '5 xor 3' '5 or 2' 'not 0' '1 shl 4' '256 SHR 4' '-2 * 3' 'TRUE' 'false' \
  >   '0x10' '010' '0d10' '10L' '1.5' '1.5e3' 'sizeof(int)' 'int(3.7)' '1 , 2' "'A'" '"ab"' \
  >   '"a\nb"' '7 / 2.0'; do
  >   printf '%s => ' "$e"; p "$e"
  > done
  7 / 2 => $1 = 3.5
  7 div 2 => $1 = 3
  7 mod 3 => $1 = 1
  1 + 2 div 3 => $1 = 1
  3 = 1 + 2 => $1 = true
  3 <> 3 => $1 = false
  2 < 3 => $1 = true
  5 AND 3 => $1 = 1
  5 And 3 => $1 = 1
  5 xor 3 => $1 = 6
  5 or 2 => $1 = 7
  not 0 => $1 = true
  1 shl 4 => $1 = 16
  256 SHR 4 => $1 = 16
  -2 * 3 => $1 = -6
  TRUE => $1 = true
  false => $1 = false
  0x10 => $1 = 16
  010 => $1 = 8
  0d10 => $1 = 10
  10L => $1 = 10
  1.5 => $1 = 1.5
  1.5e3 => $1 = 1500
  sizeof(int) => $1 = 4
  int(3.7) => $1 = 3
  1 , 2 => $1 = 2
  'A' => $1 = 65
  "ab" => $1 = 'ab'
  "a\nb" => $1 = 'a'#10'b'
  7 / 2.0 => $1 = 3.5

The lexer's errors, and names that only begin with an operator's letters.

  $ for e in "''" '1.5f' '1e' '99999999999999999999' '#' '"open' 'android' 'divide' '3 +'; do
  >   printf '%s => ' "$e"; p "$e"
  > done
  '' => Empty character constant.
  1.5f => Invalid number "1.5f".
  1e => Invalid number "1e".
  99999999999999999999 => Numeric constant too large.
  # => Invalid character '#' in expression.
  "open => Unterminated string in expression.
  android => No symbol table is loaded.  Use the "file" command.
  divide => No symbol table is loaded.  Use the "file" command.
  3 + => A syntax error in expression, near `'.

No nesting of the input can overrun the parser.

  $ p "$(python3 -c "print('(' * 20000 + '1' + ')' * 20000)")" | cut -c1-50
  A memory exhausted in expression, near `((((((((((
  $ p "$(python3 -c "print('-' * 30000 + '1')")" | cut -c1-50
  A memory exhausted in expression, near `----------

The setting of static members belongs to Pascal's printing.

  $ zox -nx -batch -ex 'set print pascal_static-members off' -ex 'show print pascal_static-members'
  Printing of pascal static members is off.

In a program, names are found as written, upper-cased or capitalised; string records print as
Pascal strings, with a stored length no longer than their characters; "/" of integer variables
divides as reals, and a subscript of a string record reads its characters.

  $ cat > p.c <<'END'
  > struct pstr { int length; char st[8]; };
  > struct rec { int Count; short a; };
  > struct pstr s = { 4, "it's" };
  > struct pstr bad = { 100, "abcdefgh" };
  > struct rec r = { 7, 2 };
  > struct pstr *ps = &s;
  > short shorts[3] = { 65, 66, 67 };
  > char word[4] = "abc";
  > int main(void) { return r.Count; }
  > END
  $ yrc -g -T sim.lds p.c -o p
  $ zox -nx -batch -ex 'set width 0' -ex 'set language pascal' -ex 'print s' -ex 'print bad' \
  >   -ex 'print r' -ex 'print r.count' -ex 'print r.COUNT' -ex 'print r.x' -ex 'print s[1]' \
  >   -ex 'print shorts' -ex 'print word' -ex 'print ps' -ex 'print ps^.length' \
  >   -ex 'print 7 / r.a' -ex 'print r.count div 2' -ex 'whatis shorts' -ex 'ptype r' \
  >   -ex 'ptype ps' -ex 'ptype main' p 2>&1
  $1 = 'it''s'
  $2 = 'abcdefgh'
  $3 = {Count = 7, a = 2}
  $4 = 7
  $5 = 7
  A syntax error in expression, near `x'.
  $6 = 116
  $7 = {65, 66, 67}
  $8 = 'abc'
  $9 = (^pstr) 0x* 'it''s' (glob)
  $10 = 4
  $11 = 3.5
  $12 = 3
  type = array [0..2] of short
  type = rec = record 
      Count : int;
      a : short;
  end
  type = ^pstr = record 
      length : int;
      st : array [0..7] of char;
  end
  type = function   : int
