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

Without floating-point hardware the floating-point checks run through the run time's helpers.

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

Programs read the console too, and abort stops them with status 134.

  $ cat > echo.c <<'EOF'
  > #include <stdio.h>
  > #include <stdlib.h>
  > #include <unistd.h>
  > int main(void) {
  >   char line[64];
  >   ssize_t size = read(0, line, sizeof line);
  >   if (size > 0) write(1, line, size);
  >   int c = getchar();
  >   if (c == EOF) abort();
  >   return c;
  > }
  > EOF
  $ yrc -mabi=32 -O2 -T sim.lds echo.c -o echo
  $ printf 'abc\n' | simrun echo
  abc
  abort
  [134]

Under -combine tovic compiles each input on its own and hands the assembler one file, in which the
private labels of each unit stay apart (those of o32 begin with "$").

  $ cat > first.c <<'EOF'
  > #include <stdio.h>
  > int helper(int x);
  > static int twice(int x) { return 2 * x; }
  > int main(void) { return helper(twice(5)) == 31 ? puts("combined"), 0 : 1; }
  > EOF
  $ cat > second.c <<'EOF'
  > static int thrice(int x) { return 3 * x; }
  > int helper(int x) {
  >   switch (x) { case 10: return thrice(x) + 1; case 11: return 4; case 12: return 5; default: return 0; }
  > }
  > EOF
  $ for abi in n32 32 64; do
  >   yrc -combine -mabi=$abi -g -T sim.lds first.c second.c -o combined && simrun combined
  > done
  combined
  combined
  combined
  $ yrc -combine -c first.c second.c && ls *.o
  first.o

Small data follows the limit that -G gives the compiler and the assembler.

  $ for limit in 0 4 16; do
  >   yrc -G $limit -mabi=64 -O2 -T sim.lds $P/checks.c -o small && simrun small > small.txt
  >   echo "-G $limit: $?"
  >   cmp small.txt $P/checks.out
  > done
  -G 0: 0
  -G 4: 0
  -G 16: 0
