The driver names the run-time files of the ABI it compiles for: the file that
-print-file-name gives is the one that a link with the same options opens.

  $ printf 'int main(void) { return 0; }\n' > m.c
  $ for abi in 32 n32 64; do
  >   named=$(yrc -mabi=$abi -print-file-name=sim.lds)
  >   opened=$(yrc -mabi=$abi -T sim.lds -Wl,--verbose m.c -o m 2>&1 | sed -n 's/^opened script file //p')
  >   [ "$(realpath "$named")" = "$(realpath "$opened")" ] && echo "$abi same" || echo "$abi named ${named##*1.0.0/}, opened ${opened##*1.0.0/}"
  > done
  32 same
  n32 same
  64 same
  $ for abi in 32 n32 64; do yrc -mabi=$abi -EL -print-file-name=libyrc.a | sed 's|.*1.0.0/||'; done
  el/o32/libyrc.a
  el/libyrc.a
  el/n64/libyrc.a

A program linked by hand from the files the driver names, for each ABI and byte order, runs: the
start files and libraries are those of its ABI (n32's library has no 64-bit division for o32).

  $ printf 'volatile long long a = 1000000000000LL, b = 7;\nint main(void) { return a / b == 142857142857LL ? 0 : 1; }\n' > d.c
  $ for abi in 32 n32 64; do
  >   for order in EB EL; do
  >     case $abi$order in 32EB) m=elf32btsmip;; 32EL) m=elf32ltsmip;; n32EB) m=elf32btsmipn32;;
  >       n32EL) m=elf32ltsmipn32;; 64EB) m=elf64btsmip;; 64EL) m=elf64ltsmip;; esac
  >     f() { yrc -mabi=$abi -$order -print-file-name=$1; }
  >     yrc -mabi=$abi -$order -c d.c &&
  >     jov -m $m -T $(f sim.lds) -o d $(f crti.o) $(f crtbegin.o) d.o $(f libyrc.a) $(f libmorvux.a) $(f libyrc.a) $(f crtend.o) $(f crtn.o) &&
  >     simrun d || echo "-mabi=$abi -$order: $?"
  >   done
  > done

The variant's directory is that of the table of variants, the same for every ABI: the ABI's
folder inside it is the link's search, named by -print-file-name and -print-search-dirs, and is no
variant of its own.

  $ for abi in 32 n32 64; do
  >   for options in "" -EL "-msoft-float -EL"; do
  >     echo "-mabi=$abi $options: $(yrc -mabi=$abi $options -print-multi-directory) $(yrc -mabi=$abi $options -print-multi-os-directory)"
  >   done
  > done
  -mabi=32 : . .
  -mabi=32 -EL: el el
  -mabi=32 -msoft-float -EL: soft-float/el soft-float/el
  -mabi=n32 : . .
  -mabi=n32 -EL: el el
  -mabi=n32 -msoft-float -EL: soft-float/el soft-float/el
  -mabi=64 : . .
  -mabi=64 -EL: el el
  -mabi=64 -msoft-float -EL: soft-float/el soft-float/el
  $ yrc -mabi=32 -print-multi-lib
  .;
  soft-float;@msoft-float
  el;@EL
  soft-float/el;@msoft-float@EL

The libraries' search list puts each ABI folder first where there is one, as the link does.

  $ yrc -mabi=32 -EL -print-search-dirs | sed -n 's/^libraries: =//p' | tr : '\n' | sed 's|.*/bin/\.\./lib/yrc/|lib/yrc/|'
  lib/yrc/mips64-kaldrunex/1.0.0/el/o32/
  lib/yrc/mips64-kaldrunex/1.0.0/el/
  lib/yrc/el/
  lib/yrc/mips64-kaldrunex/1.0.0/../../../../mips64-kaldrunex/lib/mips64-kaldrunex/1.0.0/el/
  lib/yrc/mips64-kaldrunex/1.0.0/../../../../mips64-kaldrunex/lib/el/
  lib/yrc/mips64-kaldrunex/1.0.0/o32/
  lib/yrc/mips64-kaldrunex/1.0.0/
  lib/yrc/
  lib/yrc/mips64-kaldrunex/1.0.0/../../../../mips64-kaldrunex/lib/mips64-kaldrunex/1.0.0/
  lib/yrc/mips64-kaldrunex/1.0.0/../../../../mips64-kaldrunex/lib/
