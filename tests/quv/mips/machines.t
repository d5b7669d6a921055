An object's machine is read from its header flags: a named variant (the EF_MIPS_MACH byte) wins
over the architecture level, a level with no variant is read as the first machine of that level,
and flags that name no machine known are read as the first MIPS of all.

  $ printf '\tnop\n' > n.s
  $ as -32 n.s -o plain.o
  $ for flags in 00001000 10001000 20001000 30001000 40001000 50001000 60001000 70001000 \
  >              80001000 90001000 f0001000 208b1000 008b1000 60811000 30961000 10991000 \
  >              40a01000 50a11000 70421000 f0ff1000; do
  >   cp plain.o p.o
  >   printf "\\x${flags:0:2}\\x${flags:2:2}\\x${flags:4:2}\\x${flags:6:2}" |
  >     dd of=p.o bs=1 seek=36 conv=notrunc 2>/dev/null
  >   echo "$flags $(kodrim -f p.o | sed -n 's/^architecture: \([^,]*\),.*/\1/p')"
  > done
  00001000 mips:3000
  10001000 mips:6000
  20001000 mips:4000
  30001000 mips:8000
  40001000 mips:mips5
  50001000 mips:isa32
  60001000 mips:isa64
  70001000 mips:isa32r2
  80001000 mips:isa64r2
  90001000 mips:3000
  f0001000 mips:3000
  208b1000 mips:octeon
  008b1000 mips:octeon
  60811000 mips:3900
  30961000 mips:8000
  10991000 mips:9000
  40a01000 mips:loongson_2e
  50a11000 mips:loongson_2f
  70421000 mips:isa32r2
  f0ff1000 mips:3000
