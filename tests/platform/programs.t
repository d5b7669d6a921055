Self-checking programs, compiled and linked for the simulator by the drivers and run on it, across
the three ABIs, both byte orders and every optimisation level.  Each prints the checks that fail
and exits with their count, and its output is compared; nothing is printed when all is well.

  $ P=$TESTDIR/programs
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     for level in 0 1 2 3; do
  >       run="-mabi=$abi -$order -O$level"
  >       yrc $run -g -T sim.lds $P/checks.c -o checks || echo "$run: checks.c does not build"
  >       simrun checks > checks.txt || echo "$run: checks exits with $?"
  >       cmp -s checks.txt $P/checks.out || echo "$run: checks prints something else"
  >       yrc++ $run -g -T sim.lds $P/classes.cpp -o classes || echo "$run: classes.cpp does not build"
  >       simrun classes > classes.txt || echo "$run: classes exits with $?"
  >       cmp -s classes.txt $P/classes.out || echo "$run: classes prints something else"
  >     done
  >   done
  > done

Without floating-point hardware the programs leave out their floating-point checks.

  $ for order in EB EL; do
  >   yrc -msoft-float -$order -O2 -T sim.lds $P/checks.c -o soft && simrun soft > soft.txt
  >   echo "$order: $?"
  >   cmp soft.txt $P/checks.out
  > done
  EB: 0
  EL: 0

The status of main is the status of the program.

  $ printf 'int main(void) { return 37; }\n' > status.c
  $ yrc -T sim.lds status.c -o status && simrun status
  [37]

Position-independent code runs too; the linker notes that the run time is not.

  $ for abi in n32 32 64; do
  >   rm -f pic
  >   yrc -mabi=$abi -fPIC -O2 -T sim.lds $P/checks.c -o pic 2>&1 | grep -v 'linking abicalls files with non-abicalls files'
  >   simrun pic > pic.txt
  >   echo "$abi: $?"
  >   cmp pic.txt $P/checks.out
  > done
  n32: 0
  32: 0
  64: 0
