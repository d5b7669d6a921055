The variables of a compiled program, read from its file.

  $ cat > s.c <<'END'
  > struct S { int a; unsigned bits : 4; int b; } s = {1, 3, 2};
  > int arr[4] = {1, 2, 3, 4};
  > char name[] = "hello";
  > int main(void) { return s.a; }
  > END
  $ yrc -g -c s.c -o s.o && jov -e main -o s s.o

  $ zox -batch s -ex 'print s' -ex 'print s.bits' -ex 'print arr' -ex 'print name' \
  >   -ex 'print arr[1]@2' -ex 'print/x arr' -ex 'print *&s' -ex 'print s.nosuch' \
  >   -ex 'print *(arr + 1)' -ex 'print sizeof(s)' -ex 'whatis s.bits' -ex 'output arr' 2>&1
  $1 = {a = 1, bits = 3, b = 2}
  $2 = 3
  $3 = {1, 2, 3, 4}
  $4 = "hello"
  $5 = {2, 3}
  $6 = {0x1, 0x2, 0x3, 0x4}
  $7 = {a = 1, bits = 3, b = 2}
  There is no member named nosuch.
  $8 = 2
  $9 = 12
  type = unsigned int
  {1, 2, 3, 4} (no-eol)

The print settings shape structures.

  $ zox -batch s -ex 'set print pretty on' -ex 'print s' -ex 'ptype s' 2>&1
  $1 = {
    a = 1, 
    bits = 3, 
    b = 2
  }
  type = struct S {
      int a;
      unsigned int bits : 4;
      int b;
  }

Functions print as their type and symbolic address, and so do pointers to them.

  $ cat > f.c <<'END'
  > int twice(int x) { return 2 * x; }
  > int main(void) { return twice(1); }
  > END
  $ yrc -g -c f.c -o f.o && jov -e main -o f f.o
  $ zox -batch f -ex 'print &twice' -ex 'whatis &twice' -ex 'print *&twice' -ex 'whatis twice(1)' \
  >   2>&1 | sed -E 's/0x[0-9a-f]+/ADDR/g'
  $1 = (int (*)(int)) ADDR <twice>
  type = int (*)(int)
  $2 = {int (int)} ADDR <twice>
  type = int
