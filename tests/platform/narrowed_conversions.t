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

The code generator's own messages name the source and its lines, each once, though n32 and n64
code is generated from intermediate text; an error there fails the compilation.

  $ cat > calls.c <<'X2'
  > void old(void) __attribute__((warning("old is going away")));
  > void gone(void) __attribute__((error("gone is gone")));
  > int f(int x) {
  >   int unused;
  >   old();
  >   return x;
  > }
  > void g(void) { gone(); }
  > X2
  $ yrc -mabi=32 -Wall -c calls.c
  calls.c:4:7: warning: unused variable 'unused' [-Wunused-variable]
    int unused;
        ^
  calls.c:5:3: warning: call to old declared with 'warning' attribute: old is going away [-Wattribute-warning]
    old();
    ^
  calls.c:8:16: error: call to gone declared with 'error' attribute: gone is gone
  void g(void) { gone(); }
                 ^
  2 warnings and 1 error generated.
  [1]
  $ yrc -mabi=32 -Wall -c calls.c 2> o32.err
  [1]
  $ for abi in n32 64; do
  >   yrc -mabi=$abi -Wall -c calls.c 2> $abi.err; echo "$abi: $?"; cmp o32.err $abi.err
  > done
  n32: 1
  64: 1

From standard input the messages name it as a compilation in one step does, in C and in C++.

  $ yrc -mabi=32 -Wall -x c -c - -o stdin.o < calls.c 2> o32.err
  [1]
  $ grep -c '^<stdin>:' o32.err
  3
  $ for abi in n32 64; do
  >   yrc -mabi=$abi -Wall -x c -c - -o stdin.o < calls.c 2> $abi.err; echo "$abi: $?"
  >   cmp o32.err $abi.err
  > done
  n32: 1
  64: 1
  $ for abi in 32 n32 64; do
  >   yrc++ -mabi=$abi -x c++ -c - -o stdin.o < calls.c 2>&1 | grep -c '^<stdin>:[58]:'
  > done
  2
  2
  2

A warning alone leaves the code made from the intermediate text, and is an error under -Werror.

  $ sed -i '$d' calls.c
  $ echo 'struct { int low, high; } p; void h(double x) { p.low = (int)(long long)x; }' >> calls.c
  $ yrc -Wall -c calls.c 2>&1 | grep -c 'warning:'
  2
  $ yrc -Werror=attribute-warning -c calls.c 2>&1 | grep 'error:'
  calls.c:5:3: error: call to old declared with 'warning' attribute: old is going away [-Werror,-Wattribute-warning]
  $ yrc -O1 -S calls.c -o - 2>/dev/null | grep -E '^\s(jal|sw|sd|sdl|sdr|sdc1)\s' | grep -v sp |
  >   tr '\t' ' '
   jal old
   sw $1, %lo(p)($2)

A constant converted to a 64-bit integer cannot be read through a freeze: where it is not stored
whole, n32 and n64 refuse it rather than store it in the wrong bytes.

  $ cat > constant.c <<'X2'
  > int g;
  > struct { int low, high; } p;
  > long long whole;
  > void narrow(void) { p.low = (int)(long long)(double)(long)&g; }
  > void wide(void) { whole = (long long)(double)(long)&g; }
  > X2
  $ for abi in 32 n32 64; do yrc -mabi=$abi -O1 -c constant.c; echo "$abi: $?"; done
  32: 0
  tovic: error: constant.c: in narrow, a constant converted from floating point to a 64-bit integer and not stored whole would be stored in the wrong bytes by the compiler proper's code generator; convert a value known only at run time instead
  n32: 1
  tovic: error: constant.c: in narrow, a constant converted from floating point to a 64-bit integer and not stored whole would be stored in the wrong bytes by the compiler proper's code generator; convert a value known only at run time instead
  64: 1
  $ sed -i '/narrow/d' constant.c
  $ yrc -mabi=64 -O0 -c constant.c && echo compiled
  compiled
