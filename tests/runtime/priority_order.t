Constructors and destructors of a priority run in the order of the numbers, whatever their count
of digits, as the host's compiler runs them: constructors from the smallest priority to the
largest and then the plain ones, destructors the other way, across units, under the linker's
standard script as under sim.lds, in every ABI and byte order.  Priorities up to 100 are reserved
but still taken.

  $ cat > first.c <<'X'
  > #include <stdio.h>
  > #define BOTH(p) \
  >   __attribute__((constructor(p))) static void build##p(void) { printf("c%d ", p); } \
  >   __attribute__((destructor(p))) static void end##p(void) { printf("d%d ", p); }
  > BOTH(5)
  > BOTH(1000)
  > BOTH(65535)
  > BOTH(150)
  > __attribute__((constructor)) static void build(void) { printf("c-first "); }
  > __attribute__((destructor)) static void end(void) { printf("d-first "); }
  > int main(void) { printf("main "); return 0; }
  > X
  $ cat > second.c <<'X'
  > #include <stdio.h>
  > #define BOTH(p) \
  >   __attribute__((constructor(p))) static void build##p(void) { printf("c%d ", p); } \
  >   __attribute__((destructor(p))) static void end##p(void) { printf("d%d ", p); }
  > BOTH(10000)
  > BOTH(50)
  > BOTH(9999)
  > BOTH(101)
  > __attribute__((constructor)) static void build(void) { printf("c-second "); }
  > __attribute__((destructor)) static void end(void) { printf("d-second "); }
  > X
  $ clang -w first.c second.c -o host && ./host | tee expected.txt | fmt -w 70
  c5 c50 c101 c150 c1000 c9999 c10000 c65535 c-first c-second main
  d-second d-first d65535 d10000 d9999 d1000 d150 d101 d50 d5
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     run="-mabi=$abi -$order"
  >     yrc -w $run first.c second.c -o standard &&
  >       simrun --memory-region 0x10000000,1M standard > standard.txt
  >     cmp -s standard.txt expected.txt || echo "$run, standard script: $(cat standard.txt)"
  >     yrc -w $run -T sim.lds first.c second.c -o sim && simrun sim > sim.txt
  >     cmp -s sim.txt expected.txt || echo "$run, sim.lds: $(cat sim.txt)"
  >   done
  > done

C++ objects of an init_priority are built in the order of the numbers too, among the
constructors of a priority, and destroyed in reverse.

  $ cat > objects.cpp <<'X'
  > #include <stdio.h>
  > struct noisy {
  >   int priority;
  >   noisy(int p) : priority(p) { printf("c%d ", priority); }
  >   ~noisy() { printf("d%d ", priority); }
  > };
  > __attribute__((init_priority(65535))) noisy at65535(65535);
  > __attribute__((init_priority(1000))) noisy at1000(1000);
  > noisy plain(0);
  > __attribute__((init_priority(10000))) noisy at10000(10000);
  > __attribute__((init_priority(150))) noisy at150(150);
  > __attribute__((init_priority(9999))) noisy at9999(9999);
  > __attribute__((init_priority(101))) noisy at101(101);
  > __attribute__((constructor(5000))) static void build5000() { printf("f5000 "); }
  > __attribute__((destructor(5000))) static void end5000() { printf("g5000 "); }
  > int main() { printf("main "); return 0; }
  > X
  $ clang++ -w objects.cpp -o host && ./host | tee expected.txt | fmt -w 70
  c101 c150 c1000 f5000 c9999 c10000 c65535 c0 main d0 d65535 d10000
  d9999 d1000 d150 d101 g5000
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     run="-mabi=$abi -$order"
  >     yrc++ $run -O1 objects.cpp -o standard &&
  >       simrun --memory-region 0x10000000,1M standard > standard.txt
  >     cmp -s standard.txt expected.txt || echo "$run, standard script: $(cat standard.txt)"
  >     yrc++ $run -O1 -T sim.lds objects.cpp -o sim && simrun sim > sim.txt
  >     cmp -s sim.txt expected.txt || echo "$run, sim.lds: $(cat sim.txt)"
  >   done
  > done
