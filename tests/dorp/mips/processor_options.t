Every processor that the help lists is one that -march and -mtune accept, and so is every name
that -mCPU takes.

  $ as --help | sed -n '/^-march=CPU/,/from-abi/p' | sed 's/.*one of://' | tr ', ' '\n\n' |
  >   grep . > cpus
  $ head -3 cpus && tail -1 cpus
  mips1
  mips2
  mips3
  from-abi
  $ for cpu in $(cat cpus); do : | as -32 -march=$cpu -mtune=$cpu -o /dev/null || echo "$cpu"; done
  $ for cpu in $(as --help | sed -n '/For -mCPU/{n;p}' | tr -d ','); do
  >   : | as -32 -m$cpu -no-m$cpu -o /dev/null || echo "$cpu"
  > done
  $ : | as -32 -march=nosuch -o /dev/null
  Assembler messages:
  Error: Bad value (nosuch) for -march
  [1]
