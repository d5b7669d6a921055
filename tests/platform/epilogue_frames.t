A stop in a function's epilogue, while it reloads the registers that it saved and frees its frame,
still finds its caller: with a frame that grows at run time, found by $fp until the epilogue
reloads it, and with one found by $sp.

  $ cat > ep.c <<'SRC'
  > volatile int n = 3;
  > __attribute__((noinline)) void use(char *p) { p[0]++; }
  > __attribute__((noinline)) int grows(int a) {
  >   char buf[n + 40];
  >   buf[0] = 1;
  >   use(buf);
  >   return a + buf[0];
  > }
  > __attribute__((noinline)) int stays(int a) {
  >   char buf[40];
  >   buf[0] = 1;
  >   use(buf);
  >   return a + buf[0];
  > }
  > int main(void) { return grows(11) + stays(22) == 35 ? 0 : 1; }
  > SRC
  $ steps() { # LINE FUNCTION [STEPS]: each instruction from LINE to the function's return, and its caller
  >   local args=(-ex 'target sim' -ex load -ex "break $1" -ex run)
  >   for k in $(seq 1 ${3:-14}); do args+=(-ex 'x/i $pc' -ex 'bt 2' -ex stepi); done
  >   zox -nx -batch ep "${args[@]}" 2>&1 | grep '^=>\|^#[01]' |
  >     sed 's/^=> [^:]*:\t*//; s/\t/ /; s/^#[01]  \(0x[0-9a-f]* in \)\{0,1\}\([a-z_?]*\) .*/\2/' |
  >     paste -d'|' - - - | awk -F'|' -v f=$2 '$2 == f { print f ": " $1 " called from " $3 }'
  > }
  $ yrc -g -mabi=32 -O0 -T sim.lds ep.c -o ep
  $ steps 7 grows
  grows: lw at,20(s8) called from main
  grows: lb v0,0(v0) called from main
  grows: addu v0,at,v0 called from main
  grows: lw at,16(s8) called from main
  grows: move sp,at called from main
  grows: move sp,s8 called from main
  grows: lw s8,24(sp) called from main
  grows: lw ra,28(sp) called from main
  grows: addiu sp,sp,32 called from main
  grows: jr ra called from main

Every ABI, byte order and level: each function reaches its return, and each stop on the way
finds main.

  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O0 -O1 -O2 -Os; do
  >       yrc -g -mabi=$abi $order $level -T sim.lds ep.c -o ep
  >       steps 7 grows
  >       steps 13 stays
  >     done
  >   done
  > done > stops
  $ grep -c ' jr ra ' stops
  48
  $ sed "s/: .* called from /: /" stops | sort -u
  grows: main
  stays: main

A frame over 32 KB is reached through a scratch register that holds a slot's address, and freed
by adding its size from a register: its epilogue is followed too.

  $ cat > big.c <<'SRC'
  > __attribute__((noinline)) void use(char *p) { p[0]++; }
  > __attribute__((noinline)) int big(int a) {
  >   volatile char buf[40000];
  >   buf[a] = 1;
  >   use((char *)buf);
  >   return buf[a + 1];
  > }
  > int main(void) { return big(3); }
  > SRC
  $ for abi in 32 64; do
  >   for level in -O0 -O2; do
  >     yrc -g -mabi=$abi $level -T sim.lds big.c -o ep
  >     steps 6 big 24
  >   done
  > done > stops
  $ grep -c ' jr ra ' stops
  4
  $ sed "s/: .* called from /: /" stops | sort | uniq -c
       55 big: main

A C++ function with cleanups names its personality routine and its table of call sites beside its
rules; its epilogue is followed as well.

  $ cat > cleanup.cc <<'SRC'
  > struct S { int v; ~S(); };
  > S::~S() { v = 0; }
  > void may(int a);
  > __attribute__((noinline)) int cleans(int a) {
  >   S s{a};
  >   may(a);
  >   return s.v * 2;
  > }
  > int main() { return cleans(3) == 6 ? 0 : 1; }
  > SRC
  $ cat > may.cc <<'SRC'
  > volatile int g;
  > void may(int a) { g = a; }
  > extern "C" void _Unwind_Resume(void *) { for (;;) {} }
  > extern "C" int __gxx_personality_v0() { return 0; }
  > SRC
  $ yrc++ -fexceptions -S -mabi=32 cleanup.cc -o - | grep -c '\.cfi_personality'
  1
  $ for abi in 32 64; do
  >   yrc++ -fexceptions -g -mabi=$abi -O0 -T sim.lds cleanup.cc may.cc -o ep
  >   steps 7 cleans 50
  > done > stops
  $ grep -c ' jr ra ' stops
  2
  $ sed "s/: .* called from /: /" stops | sort | uniq -c
       23 cleans: main
