"info float" uses the architecture's own printer; MIPS has no vector unit, and no group of
vector registers, so "info vector" says so.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'double d = 1.5;\nint main(void) { return d > 1; }\n' > m.c
  $ yrc -g -T sim.lds m.c -o m
  $ zox -nx -batch -ex 'info float' -ex 'info vector' -ex 'file m' -ex 'target sim' -ex load \
  >   -ex 'break main' -ex run -ex 'info float' -ex 'info vector' 2>&1 |
  >   grep -E '^(The|No|f0:|f31:)' | sed -E 's/ +$//'
  The program has no registers now.
  The program has no registers now.
  f0:  0x0000000000000000 flt: 0                 dbl: 0
  f31: 0x0000000000000000 flt: 0                 dbl: 0
  No vector information
