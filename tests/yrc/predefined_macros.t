The compiler predefines what libraries test to choose their code: the compatibility version
4.2.1, `__ELF__`, and names of the instruction set the code is compiled for. `__mips` is its
level, 1 to 5 for MIPS I to V and 32 or 64 for the MIPS32 and MIPS64 families, as `_MIPS_ISA`
names it; only those families have a revision. `-undef` leaves nothing predefined.

  $ macros() {
  >   echo | yrc "$@" -dM -E - | awk '$2 ~ /^(__mips|__mips_isa_rev|_MIPS_ISA|__GNUC.*|__ELF__)$/ { print $2 "=" $3 }' | sort | tr '\n' ' '
  >   echo
  > }
  $ macros
  _MIPS_ISA=_MIPS_ISA_MIPS3 __ELF__=1 __GNUC_MINOR__=2 __GNUC_PATCHLEVEL__=1 __GNUC_STDC_INLINE__=1 __GNUC__=4 __mips=3 
  $ for options in -mabi=32 "-mabi=32 -mips1" "-mabi=32 -mips32" "-mabi=32 -march=mips32r2" "-mabi=n32 -mips4" "-mabi=64 -mips5" "-mabi=64 -march=mips64" "-mabi=64 -march=mips64r2"; do
  >   echo "$options: $(macros $options | sed 's/__ELF.*__GNUC__=4 //')"
  > done
  -mabi=32: _MIPS_ISA=_MIPS_ISA_MIPS2 __mips=2 
  -mabi=32 -mips1: _MIPS_ISA=_MIPS_ISA_MIPS1 __mips=1 
  -mabi=32 -mips32: _MIPS_ISA=_MIPS_ISA_MIPS32 __mips=32 __mips_isa_rev=1 
  -mabi=32 -march=mips32r2: _MIPS_ISA=_MIPS_ISA_MIPS32 __mips=32 __mips_isa_rev=2 
  -mabi=n32 -mips4: _MIPS_ISA=_MIPS_ISA_MIPS4 __mips=4 
  -mabi=64 -mips5: _MIPS_ISA=_MIPS_ISA_MIPS5 __mips=5 
  -mabi=64 -march=mips64: _MIPS_ISA=_MIPS_ISA_MIPS64 __mips=64 __mips_isa_rev=1 
  -mabi=64 -march=mips64r2: _MIPS_ISA=_MIPS_ISA_MIPS64 __mips=64 __mips_isa_rev=2 
  $ echo | yrc++ -dM -E -x c++ - | grep -e __GNUG__ -e __GNUC__
  #define __GNUC__ 4
  #define __GNUG__ 4
  $ echo | yrc -undef -dM -E - | grep -c -e __mips -e __GNUC__ -e __ELF__
  0
  [1]

A program that takes its path by these names, with attributes, builtins and inline assembly that
uses an instruction of its level, runs right under every ABI and every level that the compiler
proper makes code for and the simulator runs.

  $ cat > level.c <<'X'
  > #if !defined(__GNUC__) || !defined(__ELF__)
  > #error not compiled as expected
  > #endif
  > static int __attribute__((noinline, used)) shifted(int x) {
  >   int y;
  > #if __mips >= 3 && __mips != 32
  >   long long wide = x;
  >   __asm__("dsll %0, %1, 4" : "=r"(wide) : "r"(wide));
  >   y = (int)wide;
  > #else
  >   __asm__("sll %0, %1, 4" : "=r"(y) : "r"(x));
  > #endif
  >   return y;
  > }
  > int main(void) {
  >   return __builtin_expect(shifted(3), 48) == 48 && __builtin_popcount(0xf0u) == 4 ? 0 : 1;
  > }
  > X
  $ for options in -mabi=32 "-mabi=32 -mips32" -mabi=n32 "-mabi=n32 -mips4" "-mabi=64 -march=mips64"; do
  >   for level in -O0 -O2; do
  >     yrc $options $level -T sim.lds level.c -o level && simrun level || echo "$options $level: $?"
  >   done
  > done

Options that the compiler proper would take and then ignore are refused: it rounds to nearest
and keeps NaNs quiet whatever it is told, and its o32 code is for floating-point registers of
either width; the simulator's registers hold 64 bits, so there is no code for pairs of 32-bit
ones.

  $ for options in -frounding-math -fsignaling-nans -mfp32 "-mabi=32 -mfp64"; do
  >   yrc $options -c level.c -o level.o || echo "status $?"
  > done
  tovic: error: '-frounding-math' is not supported: code is compiled for the default rounding and quiet NaNs
  status 1
  tovic: error: '-fsignaling-nans' is not supported: code is compiled for the default rounding and quiet NaNs
  status 1
  tovic: error: '-mfp32' is not supported
  status 1
  tovic: error: '-mfp64' is not supported with -mabi=32
  status 1
  $ yrc -mabi=64 -mfp64 -c level.c -o level.o

Preprocessing makes no code, so they do not stop it: assembly to be preprocessed is assembled
with them as written, and C is preprocessed alone. A rounding or NaN option has nothing to do
there, as any other code option.

  $ printf '#if __mips == 2\n\tmtc1 $4, $f1\n#endif\n' > move.S
  $ for options in -mfp32 "-mips32r2 -mfp64" -frounding-math; do
  >   yrc -mabi=32 $options -c move.S -o move.o || echo "$options: status $?"
  > done
  tovic: warning: '-frounding-math' is ignored
  $ yrc -mabi=32 -mfp32 -fsignaling-nans -E level.c | grep -c shifted
  tovic: warning: '-fsignaling-nans' is ignored
  2
