The C library functions of the run time, checked by programs that print each check that fails and
exit with their count: strings, text to integer, sorting with arithmetic and random numbers, and
character classes, in every ABI, byte order and floating-point variant, unoptimised and optimised.

  $ P=$TESTDIR/programs
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     for float in -mhard-float -msoft-float; do
  >       for level in -O0 -O2; do
  >         run="-mabi=$abi -$order $float $level"
  >         for program in strings conversions sorting character_classes; do
  >           yrc -Wall $run -T sim.lds $P/$program.c -o $program || echo "$run: $program does not build"
  >           simrun $program || echo "$run: $program exits with $?"
  >         done
  >       done
  >     done
  >   done
  > done

A first program links without options and returns what it computed.

  $ cat > first.c <<'X'
  > #include <stdlib.h>
  > #include <string.h>
  > int main(void) { char b[8]; strcpy(b, "x"); return (int)strtol("12", 0, 10) + strcmp(b, "x"); }
  > X
  $ for abi in n32 32 64; do
  >   yrc -mabi=$abi -EL -T sim.lds first.c -o first && simrun first
  >   echo "$abi: $?"
  > done
  n32: 12
  32: 12
  64: 12

A false assertion names itself, its function, file and line on standard error and aborts; under
NDEBUG, which each inclusion of the header reads afresh, it does nothing.

  $ cat > assertion.c <<'X'
  > #include <assert.h>
  > #include <stdio.h>
  > static int twice(int x) {
  >   assert(x < 10 && "small");
  >   return 2 * x;
  > }
  > #ifndef NDEBUG
  > #define NDEBUG
  > #endif
  > #include <assert.h>
  > int main(int argc, char **argv) {
  >   assert(argc > 100);
  >   printf("%d\n", twice(3));
  >   return twice(11);
  > }
  > X
  $ yrc -T sim.lds assertion.c -o assertion && simrun assertion
  6
  Assertion failed: x < 10 && "small", function twice, file assertion.c, line 4.
  abort
  [134]
  $ yrc -DNDEBUG -mabi=64 -T sim.lds assertion.c -o assertion && simrun assertion
  6
  [22]

The headers serve C++ too.

  $ cat > names.cpp <<'X'
  > #include <assert.h>
  > #include <ctype.h>
  > #include <errno.h>
  > #include <stdlib.h>
  > #include <string.h>
  > #include <sys/types.h>
  > static int descending(const void *a, const void *b) { return *(const int *)b - *(const int *)a; }
  > int main() {
  >   int values[] = {3, 1, 2};
  >   qsort(values, 3, sizeof(int), descending);
  >   char word[] = "Bc";
  >   word[0] = (char)tolower(word[0]);
  >   errno = 0;
  >   ssize_t parsed = strtol("-9", nullptr, 10);
  >   assert(errno == 0);
  >   return values[0] * 10 + (int)strlen(strstr("abc", word)) + (int)parsed;
  > }
  > X
  $ yrc++ -mabi=32 -T sim.lds names.cpp -o names && simrun names
  [23]
