A constant whose type is a typedef has the typedef's length from the first time it is printed.

  $ cat > a.c <<'END'
  > typedef short s16;
  > typedef s16 again;
  > static const s16 a = 0x5710;
  > static const again b = -2;
  > int putchar(int);
  > int main(void) { return putchar(a) + putchar(b); }
  > END
  $ yrc -g -O0 -T sim.lds a.c -o a
  $ zox -nx -batch a -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'print b' \
  >   -ex 'print a' -ex 'print a' -ex 'print/x b' 2>&1 | grep '^\$'
  $1 = -2
  $2 = 22288
  $3 = 22288
  $4 = 0xfffe
