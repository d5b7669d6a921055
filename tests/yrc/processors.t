The compiler and the assembler know the same processors. For each that the assembler lists, the
predefined names say the instruction set that the assembler gives it (`__mips` its level,
`__mips_isa_rev` its revision, only in the MIPS32 and MIPS64 families) and the processor
(`_MIPS_ARCH`), and the code compiled for it is marked with that set. The R4010's mark says
MIPS III, as its machine's flags do, though its instructions are MIPS II. There is no code for MIPS I or MIPS V. Only the mismatches are shown.

  $ as --help | sed -n '/where CPU is one of:/,/from-abi/p' | tail -n +2 | tr -d ' \n' | tr ',' '\n' | grep -v from-abi > names
  $ wc -l < names
  89
  $ isa() { kodrim -p "$1" | sed -n 's/^private flags = [0-9a-f]*: \[abi=[^]]*\] \[\([^]]*\)\].*/\1/p'; }
  $ echo 'int f(int a, int b) { return a * b; }' > f.c
  $ : > empty.s
  $ while read -r cpu; do
  >   as -mabi=32 -march=$cpu empty.s -o empty.o && mark=$(isa empty.o)
  >   set=$mark; [ $cpu = r4010 ] && set=mips2
  >   case $set in mips1|mips2|mips32*) abi=32;; *) abi=n32;; esac
  >   case $set in mips32|mips64) rev=1;; mips32r2|mips64r2) rev=2;; *) rev=;; esac
  >   level=${set#mips}; level=${level%r2}
  >   expected="__mips=$level${rev:+ __mips_isa_rev=$rev} _MIPS_ARCH=\"$cpu\""
  >   got=$(echo | yrc -mabi=$abi -march=$cpu -dM -E - | awk '
  >     $2 == "__mips" { m = $3 } $2 == "__mips_isa_rev" { r = " __mips_isa_rev=" $3 }
  >     $2 == "_MIPS_ARCH" { a = $3 } END { print "__mips=" m r " _MIPS_ARCH=" a }')
  >   [ "$got" = "$expected" ] || echo "$cpu ($set): $got"
  >   case $level in 1|5) continue;; esac
  >   rm -f f.o
  >   yrc -mabi=$abi -march=$cpu -O1 -c f.c -o f.o && [ "$(isa f.o)" = "$mark" ] || echo "$cpu: code for $(isa f.o)"
  > done < names

A processor is named as the assembler names it, in any letter case and with its short forms.

  $ for cpu in R4000 r4k 4000 5000 7000 VR4300; do
  >   printf '%s: %s\n' $cpu "$(echo | yrc -mabi=n32 -march=$cpu -dM -E - | grep ' _MIPS_ARCH ')"
  > done
  R4000: #define _MIPS_ARCH "r4000"
  r4k: #define _MIPS_ARCH "r4000"
  4000: #define _MIPS_ARCH "r4000"
  5000: #define _MIPS_ARCH "vr5000"
  7000: #define _MIPS_ARCH "rm7000"
  VR4300: #define _MIPS_ARCH "vr4300"

One that the assembler does not know is refused by the compiler too, as is an instruction set
whose registers do not fit the ABI, or one that the compiler makes no code for.

  $ for options in -march=p5600 -march=mips32r5 -mips64r6 -march=octeon+ "-mabi=32 -march=r4000" "-mabi=64 -march=4kc" "-mabi=n32 -mips2" "-mabi=32 -march=r3000" "-mabi=64 -mips5"; do
  >   yrc $options -c f.c -o f.o || echo "status $?"
  > done
  tovic: error: unknown processor 'p5600' for -march
  status 1
  tovic: error: unknown processor 'mips32r5' for -march
  status 1
  tovic: error: unrecognized command-line option '-mips64r6'
  status 1
  tovic: error: unknown processor 'octeon+' for -march
  status 1
  tovic: error: '-march=r4000' is not compatible with the selected ABI
  status 1
  tovic: error: '-march=4kc' is not compatible with the selected ABI
  status 1
  tovic: error: '-mips2' is not compatible with the selected ABI
  status 1
  tovic: error: '-march=r3000' is not supported: no code is made for its instruction set
  status 1
  tovic: error: '-mips5' is not supported: no code is made for its instruction set
  status 1
  $ as -march=p5600 empty.s -o empty.o
  Assembler messages:
  Error: Bad value (p5600) for -march
  [1]

Assembly written by hand is preprocessed for any processor, under any ABI, with the names of the
one asked for; the assembler judges whether the two fit.

  $ printf '#if __mips == 3 && !defined(__mips_isa_rev)\n\tdaddu $2,$3,$4\n#endif\n' > wide.S
  $ yrc -mabi=32 -mips3 -c wide.S -o wide.o && mnemonics wide.o | head -1
  daddu v0,v1,a0
  $ yrc -mabi=64 -march=4kc -c wide.S -o wide.o
  Assembler messages:
  Error: -march=4kc is not compatible with the selected ABI
  [1]
