Soft-float programs and long double use the run time's floating-point helpers, which give the
host's bits for every case of a table: edge cases in every pair and pseudo-random operands, for
+ - * /, square roots, the comparisons, conversions to and from the integers and between the
formats.  The host writes the table; long double is quadruple precision under n32 and n64, where
the helpers serve hard-float programs too, as do those that convert between 64-bit integers and
floating point under o32 (rounding once: through double, a float would round twice).

  $ clang -O1 -w $TESTDIR/programs/float_cases.c -lm -o float_cases && ./float_cases 4000 > cases.h
  $ for abi in 32 n32 64; do
  >   for order in EB EL; do
  >     for float in -msoft-float -mhard-float; do
  >       run="-mabi=$abi -$order $float"
  >       yrc -w $run -O2 -I. -T sim.lds $TESTDIR/programs/float_check.c -lm -o check
  >       simrun check > check.txt || { echo "$run:"; cat check.txt; }
  >     done
  >   done
  > done
  $ cat check.txt
  single: 6600 cases
  double: 6600 cases
  square roots: 4048 cases
  quad: 6600 cases
  quad extension: 2000 cases
  0 wrong

A NaN that arithmetic makes is the default NaN, and a NaN or infinity converted to int the
largest int, with or without the floating-point unit.

  $ cat > nan.c <<'EOF'
  > #include <stdio.h>
  > #include <string.h>
  > static unsigned long long bits(double d) { unsigned long long b; memcpy(&b, &d, 8); return b; }
  > static unsigned single(float f) { unsigned b; memcpy(&b, &f, 4); return b; }
  > int main(void) {
  >   volatile double zero = 0, infinity = __builtin_inf(), nan = __builtin_nan("");
  >   volatile float zero_single = 0;
  >   printf("%llx %llx %llx\n", bits(zero / zero), bits(infinity - infinity), bits(-nan * 2));
  >   printf("%x %x %llx\n", single(zero_single / zero_single), single((float)nan),
  >          bits(zero_single / zero_single));
  >   printf("%d %d\n", (int)(infinity * -1), (int)(zero / zero));
  >   return 0;
  > }
  > EOF
  $ for abi in 32 n32 64; do
  >   yrc -mabi=$abi -O2 -T sim.lds nan.c -o hard && simrun hard > hard.txt
  >   yrc -mabi=$abi -msoft-float -O2 -T sim.lds nan.c -o soft && simrun soft > soft.txt
  >   cmp hard.txt soft.txt
  > done
  $ cat soft.txt
  7ff7ffffffffffff 7ff7ffffffffffff 7ff7ffffffffffff
  7fbfffff 7fbfffff 7ff7ffffffffffff
  2147483647 2147483647
