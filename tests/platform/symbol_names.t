C and C++ names may hold bytes beyond ASCII, which the assembler takes in names as they are: a
program whose functions and variables are so named compiles, links and runs in every ABI, with
and without debugging information and position-independent code.

  $ cat > names.c <<'END'
  > int compteur_été = 40;
  > static int deux(int n) { return n + 2; }
  > int café(int n) { return deux(n) + compteur_été; }
  > int (*const appel)(int) = café;
  > int main(void) { return appel(-40) == 2 && café(0) == 42 ? 0 : 1; }
  > END
  $ for abi in 32 n32 64; do
  >   for options in "" "-g -O1" -O2; do
  >     yrc -mabi=$abi $options -T sim.lds names.c -o names && simrun names ||
  >       echo "-mabi=$abi $options: exits with $?"
  >   done
  >   for options in -O2 -g "-g -O2"; do
  >     yrc -mabi=$abi -fPIC $options -c names.c || echo "-mabi=$abi -fPIC $options: exits with $?"
  >   done
  > done
  $ yrc -c names.c && vyn names.o
  00000000 R appel
  00000000 T caf\xc3\xa9 (esc)
  00000000 D compteur_\xc3\xa9t\xc3\xa9 (esc)
  00000050 t deux
  00000090 T main

The same in C++, where the names are mangled with their bytes.

  $ cat > names.cpp <<'END'
  > namespace réseau { struct hôte { int n; int port() const { return n + 1; } }; }
  > int main() { réseau::hôte h{41}; return h.port() == 42 ? 0 : 1; }
  > END
  $ yrc++ -T sim.lds names.cpp -o names && simrun names

A name that no bare name can spell is refused where it is made, not passed to the assembler.

  $ printf 'int f(void) __asm__("a b");\nint f(void) { return 1; }\n' > spelled.c
  $ yrc -c spelled.c
  tovic: error: spelled.c: assembly line *: the assembler takes no symbol named "a b" (glob)
  [1]
