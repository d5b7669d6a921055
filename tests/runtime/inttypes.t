<inttypes.h> names the conversion of printf for each integer type of <stdint.h>, as the ABI has
it: built with -Werror the compiler checks every macro against its type, and the program prints
what the host prints, whose o32 and n32 are built with 32-bit long and pointers, as theirs are.

  $ P=$TESTDIR/programs
  $ clang -Wall -Werror -m32 $P/integer_formats.c -o host32 && ./host32 > expected32.txt
  $ clang -Wall -Werror $P/integer_formats.c -o host64 && ./host64 > expected64.txt
  $ grep -e '^int64_t' -e '^uint64_t' -e '^uintptr_t' expected32.txt
  int64_t: -9223372036854775808 -9223372036854775808
  int64_t: -1 -1
  int64_t: 0 0
  int64_t: 42 42
  int64_t: 9223372036854775807 9223372036854775807
  uint64_t: 0 0 0 0
  uint64_t: 52 42 0x2a 2A
  uint64_t: 1777777777777777777777 18446744073709551615 0xffffffffffffffff FFFFFFFFFFFFFFFF
  uintptr_t: 0 0 0 0
  uintptr_t: 52 42 0x2a 2A
  uintptr_t: 37777777777 4294967295 0xffffffff FFFFFFFF
  $ for abi in 32 n32 64; do
  >   expected=expected32.txt
  >   if [ $abi = 64 ]; then expected=expected64.txt; fi
  >   for order in EB EL; do
  >     for level in -O0 -O2; do
  >       run="-mabi=$abi -$order $level"
  >       yrc -Wall -Werror $run -T sim.lds $P/integer_formats.c -o formats || echo "$run: does not build"
  >       simrun formats > formats.txt || echo "$run: exits with $?"
  >       cmp -s formats.txt $expected || echo "$run: prints something else"
  >     done
  >   done
  > done

The widest integers have 64 bits in every ABI: text converts to them as the host converts it, at
and past the limits, and so do their absolute values and quotients.

  $ clang -Wall -Werror $P/widest_integers.c -o host && ./host > expected.txt
  $ grep -e 18446744073709551616 -e '"12"' expected.txt
  strtoimax("18446744073709551616", 0) = 9223372036854775807 ERANGE, 20 read
  strtoumax("18446744073709551616", 0) = 18446744073709551615 ERANGE, 20 read
  strtoimax("12", 1) = 0 EINVAL, 0 read
  strtoumax("12", 1) = 0 EINVAL, 0 read
  $ for abi in 32 n32 64; do
  >   for order in EB EL; do
  >     run="-mabi=$abi -$order"
  >     yrc -Wall -Werror $run -O2 -T sim.lds $P/widest_integers.c -o widest || echo "$run: does not build"
  >     simrun widest > widest.txt || echo "$run: exits with $?"
  >     cmp -s widest.txt expected.txt || echo "$run: prints something else"
  >   done
  > done

The header serves C++ too, where the macros need no request.

  $ cat > first.cpp <<'Y'
  > #include <inttypes.h>
  > #include <stdio.h>
  > int main() {
  >   uint64_t ticks = 5000000000u;
  >   printf("%" PRIu64 " ticks, %" PRIdMAX "\n", ticks, imaxabs(INTMAX_MIN + 1));
  >   return static_cast<int>(strtoumax("0x2a", nullptr, 16));
  > }
  > Y
  $ for abi in 32 n32 64; do
  >   yrc++ -Wall -Werror -mabi=$abi -T sim.lds first.cpp -o first && simrun first
  >   echo "$abi: $?"
  > done
  5000000000 ticks, 9223372036854775807
  32: 42
  5000000000 ticks, 9223372036854775807
  n32: 42
  5000000000 ticks, 9223372036854775807
  64: 42
