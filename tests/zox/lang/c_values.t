Values of the program print as C writes them: members in braces, characters with their codes,
strings after their addresses, enumerators by name, and the element limit with dots.

  $ cat > u.c <<'END'
  > struct inner { int a; char c; };
  > struct s { int x; unsigned bits : 4; const char *name; struct inner in; int arr[3]; };
  > enum e { A, B, C = 5, D };
  > struct s glob = { 1, 5, "hi", { 2, 'z' }, { 1, 2, 3 } };
  > enum e ev = C;
  > char text[] = "hello";
  > int table[4] = { 10, 20, 30, 40 };
  > unsigned char uc = 200;
  > _Bool flag = 1;
  > int *ip = &table[1];
  > int main(void) { return glob.x; }
  > END
  $ yrc -g -T sim.lds u.c -o u
  $ at() { echo "0x$(kodrim -t u | awk -v name=$1 '$NF == name { print $1 }')"; }

  $ zox -nx -batch -ex 'set width 0' -ex 'target sim' -ex 'load' -ex "print {struct s} $(at glob)" \
  >   -ex "print {enum e} $(at ev)" -ex "print {enum e} $(at glob)" \
  >   -ex "print {char[6]} $(at text)" -ex "print {unsigned char} $(at uc)" \
  >   -ex "print {_Bool} $(at flag)" -ex "print *{int *} $(at ip)" \
  >   -ex "print/x {int[4]} $(at table)" -ex 'set print elements 2' \
  >   -ex "print {int[4]} $(at table)" -ex "print {char[6]} $(at text)" \
  >   -ex 'set print elements 200' -ex 'set print address off' -ex "print {struct s} $(at glob)" \
  >   -ex 'set print pretty on' -ex "print {struct s} $(at glob)" \
  >   u 2>&1 | grep '^[ ${}]'
  $1 = {x = 1, bits = 5, name = 0x* "hi", in = {a = 2, c = 122 'z'}, arr = {1, 2, 3}} (glob)
  $2 = C
  $3 = B
  $4 = "hello"
  $5 = 200 '\310'
  $6 = true
  $7 = 20
  $8 = {0xa, 0x14, 0x1e, 0x28}
  $9 = {10, 20...}
  $10 = "he"...
  $11 = {x = 1, bits = 5, name = "hi", in = {a = 2, c = 122 'z'}, arr = {1, 2, 3}}
  $12 = {
    x = 1, 
    bits = 5, 
    name = "hi", 
    in = {
      a = 2, 
      c = 122 'z'
    }, 
    arr = {1, 2, 3}
  }

Wide characters print whole, with their prefix, once the program says what wchar_t is.

  $ cat > w.c <<'END'
  > #include <stddef.h>
  > wchar_t wc = 0x263A;
  > wchar_t ws[] = L"hi";
  > int main(void) { return 0; }
  > END
  $ yrc -g -T sim.lds w.c -o w
  $ wat() { echo "0x$(kodrim -t w | awk -v name=$1 '$NF == name { print $1 }')"; }
  $ zox -nx -batch -ex 'set width 0' -ex 'target sim' -ex load -ex "print {wchar_t} $(wat wc)" \
  >   -ex "print {wchar_t[3]} $(wat ws)" -ex 'print L"hi"' -ex "print L'a'" -ex 'whatis L"hi"' \
  >   w 2>&1 | grep '^[$t]'
  $1 = 9786 L'\x263a'
  $2 = L"hi"
  $3 = L"hi"
  $4 = 97 L'a'
  type = wchar_t [3]
