Two C++ objects that both define the same inline functions link to one copy of each, with their
debugging information, and the program runs.

  $ cat > shared.h <<'END'
  > inline int twice(int x) { return 2 * x; }
  > struct counter { int n = 0; int bump() { return ++n; } };
  > int from_other(int);
  > END
  $ cat > one.cpp <<'END'
  > #include "shared.h"
  > int main() {
  >   counter c;
  >   c.bump();
  >   return twice(c.bump()) + from_other(3) == 4 + 7 ? 0 : 1;
  > }
  > END
  $ cat > two.cpp <<'END'
  > #include "shared.h"
  > int from_other(int x) { counter c; return twice(x) + c.bump(); }
  > END
  $ for abi in 32 n32 64; do
  >   yrc++ -mabi=$abi -g -c one.cpp -o one.o && yrc++ -mabi=$abi -g -c two.cpp -o two.o &&
  >   yrc++ -mabi=$abi -g -T sim.lds one.o two.o -o program &&
  >   echo "$abi: $(kodrim -t one.o two.o | grep -c _Z5twicei) symbols in, $(kodrim -t program | grep -c _Z5twicei) out"
  >   simrun program || echo "$abi: exits with $?"
  > done
  32: 4 symbols in, 1 out
  n32: 4 symbols in, 1 out
  64: 4 symbols in, 1 out
  $ kodrim -t program | grep -E '_Z5twicei|_ZN7counter4bumpEv' | cut -c17- | tr -s '\t' ' '
   w F .text 0000000000000040 _ZN7counter4bumpEv
   w F .text 000000000000003c _Z5twicei
  $ kodrim --dwarf=info program | grep -c 'DW_AT_name.*: twice'
  2
