A value that the compiler kept nowhere is no number: printed whole it shows as optimized out,
and any use of it in an expression (arithmetic, a comparison, a cast, a format, a member or an
element of it, its address) says so instead of computing with zeros.  A structure of which only
one member was kept in memory still gives that member.

  $ cat > e.c <<'END'
  > struct s { int x, y; };
  > struct w { long long a; int b; };
  > static int g = 5;
  > static struct s t = {7, 8};
  > static int g_13[3] = {1, 2, 3};
  > static struct w p = {1, 2};
  > int putchar(int);
  > int main(void) { p.b++; putchar(p.b); return g + t.x + t.y + g_13[1]; }
  > END
  $ yrc -g -O2 -T sim.lds e.c -o e
  $ zox -nx -batch e -ex 'target sim' -ex load -ex 'break putchar' -ex run -ex up \
  >   -ex 'print g' -ex 'print g + 1' -ex 'print/x g' -ex 'print (long long) g' -ex 'print g == 0' \
  >   -ex 'print -g' -ex 'print &g' -ex 'output g' -ex 'echo \n' \
  >   -ex 'print t' -ex 'print t.x' -ex 'print/d t' -ex 'print t.x + 1' \
  >   -ex 'print g_13' -ex 'print g_13[1]' -ex 'print $1' -ex 'print $1 + 1' \
  >   -ex 'print p' -ex 'print p.a' -ex 'print p.b' -ex 'print/x p.b + 1' \
  >   -ex 'set var p.b = 9' -ex 'print p.b' 2>&1 | sed -n '/^#1/,$p' | tail -n +3
  $1 = <value optimized out>
  value has been optimized out
  $2 = <value optimized out>
  value has been optimized out
  value has been optimized out
  value has been optimized out
  value has been optimized out
  <value optimized out>
  $3 = <value optimized out>
  $4 = <value optimized out>
  $5 = <value optimized out>
  value has been optimized out
  $6 = <value optimized out>
  $7 = <value optimized out>
  $8 = <value optimized out>
  value has been optimized out
  $9 = <value optimized out>
  $10 = <value optimized out>
  $11 = 3
  $12 = 0x4
  $13 = 9
