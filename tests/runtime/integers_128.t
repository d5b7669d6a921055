n32 and n64 have 128-bit integers, whose division, products that report overflow and conversions
to and from floating point the compiler leaves to the run time: a program of them prints what the
host prints, in every byte order and floating-point variant, unoptimised and optimised.

  $ P=$TESTDIR/programs
  $ clang -Wall -Werror $P/integers_128.c -o host && ./host > expected.txt
  $ grep -c 'overflow=1' expected.txt
  9
  $ for abi in n32 64; do
  >   for order in EB EL; do
  >     for float in -mhard-float -msoft-float; do
  >       for level in -O0 -O2 -Os; do
  >         run="-mabi=$abi -$order $float $level"
  >         yrc -Wall -Werror $run -T sim.lds $P/integers_128.c -o wide || echo "$run: does not build"
  >         simrun wide > wide.txt || echo "$run: exits with $?"
  >         cmp -s wide.txt expected.txt || echo "$run: prints something else"
  >       done
  >     done
  >   done
  > done
