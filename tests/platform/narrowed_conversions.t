A floating-point value converted to a 64-bit integer and stored in a 32-bit object writes that
object's four bytes, the low half of the conversion, and leaves its neighbours: a member of a
structure returned in memory, a global's member, an element through a pointer.  The program
prints each check that fails and exits with their count, as C and as C++, in every ABI, byte
order, floating-point variant and optimisation level.

  $ P=$TESTDIR/programs
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     for float in -mhard-float -msoft-float; do
  >       for level in -O0 -O1 -O2 -Os; do
  >         run="-mabi=$abi -$order $float $level"
  >         yrc -Wall $run -T sim.lds $P/narrowed_conversions.c -o c || echo "$run: C does not build"
  >         simrun c || echo "$run: C exits with $?"
  >         yrc++ -Wall -x c++ $run -T sim.lds $P/narrowed_conversions.c -o cc ||
  >           echo "$run: C++ does not build"
  >         simrun cc || echo "$run: C++ exits with $?"
  >       done
  >     done
  >   done
  > done

The compiler's code is the same as it would be without the two steps it is now run in, but for
those stores: a 32-bit store of the converted value's register.

  $ cat > store.c <<'X2'
  > struct pair { int low, high; } p;
  > void set(double x) { p.high = (int)(long long)x; }
  > X2
  $ yrc -O1 -S store.c -o - | grep -E '^\s(trunc\.l\.d|dmfc1|sw|sd|sdl|sdr|sdc1)\s' | tr '\t' ' '
   trunc.l.d $f0, $f12
   dmfc1 $2, $f0
   sw $2, 4($1)
