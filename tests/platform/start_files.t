The start files link under the linker's standard script as well as under sim.lds: a first program
needs no script to link.  The standard script puts it at 0x10000000, where the simulator has no
memory unless it is given some there; its entry is __start, which is _start.

  $ printf '#include <stdio.h>\nint main(void) { printf("hello\\n"); return 0; }\n' > h.c
  $ yrc h.c -o h
  $ vyn h | grep -w -e _start -e __start
  100000f0 T __start
  100000f0 T _start
  $ simrun h 2>&1 | grep -e '\.text' -e SIGBUS
  simrun: section .text does not fit in simulated memory: none at 0x100000f0
  simrun: stopped with SIGBUS at 0x100000f0
  $ simrun --memory-region 0x10000000,1M h
  hello

The standard script does not align __bss_start, which lies just past the small data: one byte
there leaves it odd, and start-up still clears .sbss and .bss.

  $ printf '\t.section .sdata,"aw",@progbits\n\t.globl odd\nodd:\t.byte 7\n' > odd.s
  $ printf '#include <stdio.h>\nextern char odd;\nint main(void) { printf("%%d\\n", odd); return 0; }\n' > odd.c
  $ for abi in 32 n32 64; do
  >   yrc -mabi=$abi odd.c odd.s -o odd && vyn odd | grep -w __bss_start | grep -q '[13579bdf] A' &&
  >   simrun --memory-region 0x10000000,1M odd
  > done
  7
  7
  7

So it is in every ABI, byte order and floating-point variant, for C and for C++, whose global
objects are built before main and destroyed after it.

  $ cat > k.cpp <<'EOF'
  > #include <stdio.h>
  > struct noisy {
  >   int value;
  >   noisy() : value(42) { puts("built"); }
  >   ~noisy() { puts("destroyed"); }
  > };
  > noisy global;
  > int main() { printf("value %d\n", global.value); return 0; }
  > EOF
  $ printf 'built\nvalue 42\ndestroyed\n' > k.out
  $ for abi in 32 n32 64; do
  >   for variant in "" -EL -msoft-float "-msoft-float -EL"; do
  >     run="-mabi=$abi $variant"
  >     yrc $run -g h.c -o h || echo "$run: h.c does not link"
  >     simrun --memory-region 0x10000000,1M h | grep -qx hello || echo "$run: h.c does not run"
  >     yrc++ $run -O1 k.cpp -o k || echo "$run: k.cpp does not link"
  >     simrun --memory-region 0x10000000,1M k > k.txt || echo "$run: k exits with $?"
  >     cmp -s k.txt k.out || echo "$run: k prints something else"
  >   done
  > done

Start-up runs .ctors from its end, between crtbegin.o and crtend.o, then .init_array: entries of
a priority (.ctors.N) before the plain ones, under both scripts; and the plain ones under a script
of one's own that names no symbol for .ctors.

  $ cat > c.c <<'EOF'
  > #include <stdio.h>
  > static int order[8], count;
  > static void first(void) { order[count++] = 1; }
  > static void second(void) { order[count++] = 2; }
  > static void early(void) { order[count++] = 0; }
  > static void (*const run_last)(void) __attribute__((used, section(".ctors"))) = first;
  > static void (*const run_second)(void) __attribute__((used, section(".ctors"))) = second;
  > #ifndef PLAIN
  > static void (*const run_first)(void) __attribute__((used, section(".ctors.65000"))) = early;
  > #endif
  > __attribute__((constructor)) static void init(void) { order[count++] = 9; }
  > int main(void) {
  >   for (int i = 0; i < count; ++i) printf("%d ", order[i]);
  >   printf("\n");
  >   return 0;
  > }
  > EOF
  $ sed -e '/crtbegin/d' -e '/EXCLUDE_FILE/d' -e '/SORT(.ctors/d' \
  >   "$(yrc -print-file-name=sim.lds)" > own.lds
  $ grep -A2 '\.ctors :' own.lds
    .ctors : {
      KEEP (*(.ctors))
    }
  $ for abi in 32 n32 64; do
  >   yrc -mabi=$abi c.c -o c && simrun --memory-region 0x10000000,1M c
  >   yrc -mabi=$abi -T sim.lds c.c -o c && simrun c
  >   yrc -mabi=$abi -DPLAIN -T own.lds c.c -o c && simrun c
  > done
  0 2 1 9 
  0 2 1 9 
  2 1 9 
  0 2 1 9 
  0 2 1 9 
  2 1 9 
  0 2 1 9 
  0 2 1 9 
  2 1 9 

A program with start-up of its own links the run time without the start files, under either
script.

  $ cp $SUPPORT/programs/own_start.s start.s
  $ printf '#include <stdio.h>\nint main(void) { puts("own start"); return 5; }\n' > own.c
  $ for abi in 32 n32 64; do
  >   yrc -mabi=$abi -nostartfiles -T sim.lds start.s own.c -o own && simrun own
  >   echo "status $?"
  >   yrc -mabi=$abi -nostartfiles start.s own.c -o own && simrun --memory-region 0x10000000,1M own
  >   echo "status $?"
  > done
  own start
  status 5
  own start
  status 5
  own start
  status 5
  own start
  status 5
  own start
  status 5
  own start
  status 5
