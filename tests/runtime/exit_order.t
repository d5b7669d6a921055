The end of a program undoes its start in reverse: the actions of atexit and __cxa_atexit, newest
first, then the destructors, the plain ones before those of a priority and a larger priority
before a smaller, as the host's compiler means them, under the linker's standard script as under
sim.lds, in every ABI and byte order.  The plain entries of two units run in reverse order of the
inputs.

  $ cat > first.c <<'X'
  > #include <stdio.h>
  > #include <stdlib.h>
  > static void at_end(void) { puts("atexit"); }
  > __attribute__((constructor(150))) static void build150(void) { puts("build 150"); }
  > __attribute__((constructor(300))) static void build300(void) { puts("build 300"); }
  > __attribute__((constructor)) static void build(void) { puts("build first.c"); }
  > __attribute__((destructor(150))) static void end150(void) { puts("end 150"); }
  > __attribute__((destructor(300))) static void end300(void) { puts("end 300"); }
  > __attribute__((destructor)) static void end(void) { puts("end first.c"); }
  > int main(void) {
  >   atexit(at_end);
  >   puts("main");
  >   return 0;
  > }
  > X
  $ cat > second.c <<'X'
  > #include <stdio.h>
  > __attribute__((constructor(200))) static void build200(void) { puts("build 200"); }
  > __attribute__((constructor)) static void build(void) { puts("build second.c"); }
  > __attribute__((destructor(200))) static void end200(void) { puts("end 200"); }
  > __attribute__((destructor)) static void end(void) { puts("end second.c"); }
  > X
  $ clang -w first.c second.c -o host && ./host | tee expected.txt
  build 150
  build 200
  build 300
  build first.c
  build second.c
  main
  atexit
  end second.c
  end first.c
  end 300
  end 200
  end 150
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     run="-mabi=$abi -$order"
  >     yrc $run first.c second.c -o standard && simrun --memory-region 0x10000000,1M standard > standard.txt
  >     cmp -s standard.txt expected.txt || echo "$run: the standard script runs them otherwise"
  >     yrc $run -T sim.lds first.c second.c -o sim && simrun sim > sim.txt
  >     cmp -s sim.txt expected.txt || echo "$run: sim.lds runs them otherwise"
  >   done
  > done

C++ objects are destroyed in reverse order of their building, through __cxa_atexit, a local
static's on the first call, so that they all go before the destructors of any priority; an
action registered by a constructor runs in its turn among them.

  $ cat > objects.cpp <<'X'
  > #include <stdio.h>
  > #include <stdlib.h>
  > struct noisy {
  >   const char *name;
  >   noisy(const char *n) : name(n) { printf("build %s\n", name); }
  >   ~noisy() { printf("destroy %s\n", name); }
  > };
  > __attribute__((init_priority(300))) noisy late("300");
  > __attribute__((init_priority(150))) noisy early("150");
  > noisy plain("plain");
  > static void at_end() { puts("atexit"); }
  > __attribute__((constructor(200))) static void build200() { puts("build 200"); atexit(at_end); }
  > __attribute__((destructor(200))) static void end200() { puts("end 200"); }
  > __attribute__((destructor)) static void end() { puts("end"); }
  > static void use_local() { static noisy local("local"); }
  > int main() { use_local(); puts("main"); return 0; }
  > X
  $ clang++ -w objects.cpp -o host && ./host | tee expected.txt
  build 150
  build 200
  build 300
  build plain
  build local
  main
  destroy local
  destroy plain
  destroy 300
  atexit
  destroy 150
  end
  end 200
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     run="-mabi=$abi -$order"
  >     yrc++ $run -O1 objects.cpp -o standard && simrun --memory-region 0x10000000,1M standard > standard.txt
  >     cmp -s standard.txt expected.txt || echo "$run: the standard script runs them otherwise"
  >     yrc++ $run -O1 -T sim.lds objects.cpp -o sim && simrun sim > sim.txt
  >     cmp -s sim.txt expected.txt || echo "$run: sim.lds runs them otherwise"
  >   done
  > done

The older tables of start-up code written by hand: .ctors runs from its end and .dtors from its
start, where a priority P is the section .ctors.N or .dtors.N with N = 65535 - P in five digits.
The destructors of .dtors run after those of .fini_array, as .ctors runs before .init_array.

  $ cat > tables.c <<'X'
  > #include <stdio.h>
  > typedef void (*entry)(void);
  > static void build(void) { puts("build .ctors"); }
  > static void build150(void) { puts("build .ctors.65385"); }
  > static void build300(void) { puts("build .ctors.65235"); }
  > static void end(void) { puts("end .dtors"); }
  > static void end150(void) { puts("end .dtors.65385"); }
  > static void end300(void) { puts("end .dtors.65235"); }
  > __attribute__((used, section(".ctors"))) static const entry ctor = build;
  > __attribute__((used, section(".ctors.65385"))) static const entry ctor150 = build150;
  > __attribute__((used, section(".ctors.65235"))) static const entry ctor300 = build300;
  > __attribute__((used, section(".dtors"))) static const entry dtor = end;
  > __attribute__((used, section(".dtors.65385"))) static const entry dtor150 = end150;
  > __attribute__((used, section(".dtors.65235"))) static const entry dtor300 = end300;
  > __attribute__((constructor)) static void build_array(void) { puts("build .init_array"); }
  > __attribute__((destructor)) static void end_array(void) { puts("end .fini_array"); }
  > int main(void) { puts("main"); return 0; }
  > X
  $ cat > expected.txt <<'X'
  > build .ctors.65385
  > build .ctors.65235
  > build .ctors
  > build .init_array
  > main
  > end .fini_array
  > end .dtors
  > end .dtors.65235
  > end .dtors.65385
  > X
  $ for abi in n32 32 64; do
  >   for order in EB EL; do
  >     run="-mabi=$abi -$order"
  >     yrc $run tables.c -o standard && simrun --memory-region 0x10000000,1M standard > standard.txt
  >     cmp -s standard.txt expected.txt || echo "$run: the standard script runs them otherwise"
  >     yrc $run -T sim.lds tables.c -o sim && simrun sim > sim.txt
  >     cmp -s sim.txt expected.txt || echo "$run: sim.lds runs them otherwise"
  >   done
  > done

Without the start files there are no bounds of the plain entries: exit runs .fini_array from its
end, which is the order of sim.lds.

  $ cp $SUPPORT/programs/own_start.s start.s
  $ for abi in n32 32 64; do
  >   yrc -mabi=$abi -nostartfiles -T sim.lds start.s first.c -o own && simrun own | tr '\n' ' '
  >   echo
  > done
  main atexit end first.c end 300 end 150 
  main atexit end first.c end 300 end 150 
  main atexit end first.c end 300 end 150 
