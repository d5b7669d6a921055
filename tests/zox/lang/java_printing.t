Java prints a reference as the class it points to, "@" and the address in hexadecimal as wide as
the pointer; a null reference as "null"; an object's fields as "name: value"; a char as a quoted
character with \u escapes; and a class type as a class declaration.

  $ cat > q.c <<'END'
  > struct A { int base; };
  > struct B { struct A parent; short count; unsigned short ch; struct B *next; struct B *none; };
  > struct E { };
  > struct B b = { { 1 }, 2, 65, &b, 0 };
  > struct B *pb = &b;
  > struct E e;
  > int main(void) { return 0; }
  > END
  $ yrc -g -T sim.lds q.c -o q
  $ zox -nx -batch -ex 'set width 0' -ex 'set language java' -ex 'print b' -ex 'print pb' \
  >   -ex 'print/x pb' -ex 'print b.none' -ex 'print *pb.next' -ex 'ptype pb' -ex 'ptype e' \
  >   -ex 'whatis b' q 2>&1 | sed 's/[0-9a-f]\{8\}\b/ADDR/g'
  $1 = {parent: {base: 1}, count: 2, ch: 65, next: @ADDR, none: null}
  $2 = B@ADDR
  $3 = 0xADDR
  $4 = null
  $5 = {parent: {base: 1}, count: 2, ch: 65, next: @ADDR, none: null}
  type = class B {
      class A parent;
      short count;
      unsigned short ch;
      class B next;
      class B none;
  }
  type = class E {
      <no data fields>
  }
  type = B

  $ p() { zox -nx -batch -ex 'set language java' -ex "print $1" 2>&1; }
  $ for e in '(char) 0x1234' "'\\''" "'\\\\'" '(char) 9' '(char) 10' '(char) 13' '(char) 8' \
  >   '(char) 12' '(char) 34' '(char) 0x7f' "'a'" '(byte) 65' '65' '(short) -2'; do
  >   printf '%s => ' "$e"; p "$e"
  > done
  (char) 0x1234 => $1 = '\u1234'
  '\'' => $1 = '\''
  '\\' => $1 = '\\'
  (char) 9 => $1 = '\t'
  (char) 10 => $1 = '\n'
  (char) 13 => $1 = '\r'
  (char) 8 => $1 = '\b'
  (char) 12 => $1 = '\f'
  (char) 34 => $1 = '"'
  (char) 0x7f => $1 = '\u007f'
  'a' => $1 = 'a'
  (byte) 65 => $1 = 65
  65 => $1 = 65
  (short) -2 => $1 = -2
  $ p '/x (char) 65'
  $1 = 0x41

With pretty printing each field has a line of its own; a bit-field prints its value.

  $ cat > r.c <<'END'
  > struct S { short count; unsigned flag : 3; struct S *next; };
  > struct S s = { 2, 5, 0 };
  > int main(void) { return 0; }
  > END
  $ yrc -g -T sim.lds r.c -o r
  $ zox -nx -batch -ex 'set language java' -ex 'set print pretty on' -ex 'print s' r 2>&1
  $1 = {
    count: 2, 
    flag: 5, 
    next: null
  }
