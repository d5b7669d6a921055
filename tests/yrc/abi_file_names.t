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
