Formatted output gives the host's text for a table of formats covering every conversion, flag,
width, precision and length modifier, in every ABI, byte order and floating-point variant.  The
host builds o32 and n32 with 32-bit long and pointers, as theirs are.

  $ P=$TESTDIR/programs
  $ clang -w -m32 $P/formats.c -o host32 && ./host32 > expected32.txt
  $ clang -w $P/formats.c -o host64 && ./host64 > expected64.txt
  $ for abi in 32 n32 64; do
  >   expected=expected32.txt
  >   if [ $abi = 64 ]; then expected=expected64.txt; fi
  >   for order in EB EL; do
  >     for float in -mhard-float -msoft-float; do
  >       run="-mabi=$abi -$order $float"
  >       yrc -w $run -O2 -T sim.lds $P/formats.c -o formats || echo "$run: does not build"
  >       simrun formats > formats.txt || echo "$run: exits with $?"
  >       cmp -s formats.txt $expected || echo "$run: prints something else"
  >     done
  >   done
  > done
  $ grep -c . expected32.txt
  115

long double is quadruple precision under n32 and n64, and double under o32.

  $ cat > quad.c <<'EOF'
  > #include <float.h>
  > #include <stdio.h>
  > int main(void) {
  >   printf("%La\n%.40Le\n", 1.0L / 3, 1.0L / 3);
  >   printf("%La\n%.30Le\n", LDBL_MAX, LDBL_MAX);
  >   printf("%La\n%.20Le\n", LDBL_TRUE_MIN, LDBL_TRUE_MIN);
  >   printf("%.3La|%.0La|%LA\n", 1.0L + 0x1.8p-112L, 1.5L, -0.0L);
  >   return 0;
  > }
  > EOF
  $ for abi in n32 64; do
  >   yrc -mabi=$abi -T sim.lds quad.c -o quad && simrun quad > quad-$abi.txt
  > done
  $ cmp quad-n32.txt quad-64.txt && cat quad-64.txt
  0x1.5555555555555555555555555555p-2
  3.3333333333333333333333333333333331728392e-01
  0x1.ffffffffffffffffffffffffffffp+16383
  1.189731495357231765085759326628e+4932
  0x0.0000000000000000000000000001p-16382
  6.47517511943802511092e-4966
  0x1.000p+0|0x2p+0|-0X0P+0
  $ yrc -mabi=32 -T sim.lds quad.c -o quad && simrun quad
  0x1.5555555555555p-2
  3.3333333333333331482961625624739099293947e-01
  0x1.fffffffffffffp+1023
  1.797693134862315708145274237317e+308
  0x0.0000000000001p-1022
  4.94065645841246544177e-324
  0x1.000p+0|0x2p+0|-0X0P+0

Standard output is held until a newline, fflush or exit; standard error is not held.

  $ cat > order.c <<'EOF'
  > #include <stdio.h>
  > #include <unistd.h>
  > int main(void) {
  >   printf("held ");
  >   write(1, "[written]", 9);
  >   fprintf(stderr, "[error]");
  >   printf("until the newline\n");
  >   printf("flushed: ");
  >   fflush(stdout);
  >   write(1, "[written]\n", 10);
  >   printf("at exit");
  >   return 0;
  > }
  > EOF
  $ yrc -T sim.lds order.c -o order && simrun order 2>&1; echo
  [written][error]held until the newline
  flushed: [written]
  at exit

Reading standard input writes out what standard output holds, so that a prompt shows first.

  $ cat > prompt.c <<'EOF'
  > #include <stdio.h>
  > #include <unistd.h>
  > int main(void) {
  >   printf("answer? ");
  >   int c = getchar();
  >   write(1, "[read]", 6);
  >   printf(" %c, then %d\n", c, getchar());
  >   return 0;
  > }
  > EOF
  $ yrc -T sim.lds prompt.c -o prompt && printf y | simrun prompt
  answer? [read] y, then -1

A count that passes INT_MAX is an error, and a string too small only counts the rest, quickly.

  $ cat > limits.c <<'EOF'
  > #include <stdio.h>
  > int main(void) {
  >   char text[4];
  >   printf("%d\n", snprintf(text, sizeof text, "%2147483646d%d", 1, 2));
  >   printf("%d\n", snprintf(text, sizeof text, "%2147483647d%d", 1, 2));
  >   printf("%d\n", snprintf(0, 0, "%.2147483647f", 1.0));
  >   printf("%d [%s]\n", snprintf(text, sizeof text, "%99999999999d", 1), text);
  >   return 0;
  > }
  > EOF
  $ yrc -mabi=64 -T sim.lds limits.c -o limits && simrun limits
  2147483647
  -1
  -1
  -1 []

The run time's inner names stay out of the way of a program's.

  $ cat > names.c <<'EOF'
  > #include <stdio.h>
  > int stream_put = 1, format_float = 2, soft_multiply = 3, double_format = 4;
  > int main(void) {
  >   volatile double x = 1.25;
  >   printf("%d %g\n", stream_put + format_float + soft_multiply + double_format, x * 2);
  >   return 0;
  > }
  > EOF
  $ yrc -msoft-float -T sim.lds names.c -o names && simrun names
  10 2.5

A precision bounds how far a string is read, wide or not: an array without a terminator may end
where memory does.

  $ cat > unterminated.c <<'EOF'
  > #include <stddef.h>
  > #include <stdio.h>
  > int main(void) {
  >   wchar_t *wide = (wchar_t *)0x80800000 - 3;
  >   char *narrow = (char *)wide - 3;
  >   wide[0] = 'a', wide[1] = 'b', wide[2] = 'c';
  >   narrow[0] = 'x', narrow[1] = 'y', narrow[2] = 'z';
  >   printf("[%.3ls] [%-4.2ls] [%.3s]\n", wide, wide, narrow);
  >   return 0;
  > }
  > EOF
  $ yrc -T sim.lds unterminated.c -o unterminated
  $ simrun --memory-delete all --memory-region 0x80000000,0x800000 unterminated
  [abc] [ab  ] [xyz]
