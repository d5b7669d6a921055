dynamic_cast through the run time's check: down, across and to the whole object, with single,
multiple, virtual and private bases, the classes' type information written by two units.  The
program prints each check that fails and exits with their count, in every ABI, byte order and
floating-point variant, unoptimised and optimised.

  $ P=$TESTDIR/programs
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     for float in -mhard-float -msoft-float; do
  >       for level in -O0 -O2; do
  >         run="-mabi=$abi -$order $float $level"
  >         yrc++ -Wall $run -T sim.lds $P/dynamic_casts.cpp $P/shapes.cpp -o casts ||
  >           echo "$run: dynamic_casts does not build"
  >         simrun casts || echo "$run: dynamic_casts exits with $?"
  >       done
  >     done
  >   done
  > done

A failed cast of a reference stops the program with a message, since there are no exceptions.

  $ for abi in n32 32 64; do
  >   yrc++ -Wall -mabi=$abi -O1 -T sim.lds $P/failed_cast.cpp -o failed && simrun failed
  >   echo "$abi: $?"
  > done
  1
  dynamic_cast of a reference failed
  abort
  n32: 134
  1
  dynamic_cast of a reference failed
  abort
  32: 134
  1
  dynamic_cast of a reference failed
  abort
  64: 134
