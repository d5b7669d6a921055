A link's output never claims less of the processor than its inputs need. An input whose
architecture field is one the tables know gives its ISA to the output, of a final link and of a
relocatable one; any other field, such as release 6's, is refused
by name.

  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' > s.s && as -32 s.s -o s.o
  $ cat > isa.py <<'END'
  > import struct, sys
  > data = bytearray(open(sys.argv[1], "rb").read())
  > flags, = struct.unpack_from(">I", data, 0x24)
  > struct.pack_into(">I", data, 0x24, int(sys.argv[3], 0) << 28 | 0x400 | flags & 0x0fffffff)
  > open(sys.argv[2], "wb").write(data)
  > END
  $ for field in $(seq 0 15); do
  >   python3 isa.py s.o x.o $field
  >   for link in "" -r; do
  >     if jov -m elf32btsmip $link -o out x.o 2> err; then
  >       kodrim -p out | sed -n "s/^private flags = \([0-9a-f]*\):.*\( \[[^]]*\]\) \[.*32bitmode.*/$field$link: \1\2/p"
  >     else
  >       echo "$field$link: $(head -1 err)"
  >     fi
  >   done
  > done
  0: 1400 [mips1]
  0-r: 1400 [mips1]
  1: 10001400 [mips2]
  1-r: 10001400 [mips2]
  2: 20001400 [mips3]
  2-r: 20001400 [mips3]
  3: 30001400 [mips4]
  3-r: 30001400 [mips4]
  4: 40001400 [mips5]
  4-r: 40001400 [mips5]
  5: 50001400 [mips32]
  5-r: 50001400 [mips32]
  6: 60001400 [mips64]
  6-r: 60001400 [mips64]
  7: 70001400 [mips32r2]
  7-r: 70001400 [mips32r2]
  8: 80001400 [mips64r2]
  8-r: 80001400 [mips64r2]
  9: jov: x.o: ISA mips32r6 is not supported
  9-r: jov: x.o: ISA mips32r6 is not supported
  10: jov: x.o: ISA mips64r6 is not supported
  10-r: jov: x.o: ISA mips64r6 is not supported
  11: jov: x.o: ISA 0xb0000000 is not supported
  11-r: jov: x.o: ISA 0xb0000000 is not supported
  12: jov: x.o: ISA 0xc0000000 is not supported
  12-r: jov: x.o: ISA 0xc0000000 is not supported
  13: jov: x.o: ISA 0xd0000000 is not supported
  13-r: jov: x.o: ISA 0xd0000000 is not supported
  14: jov: x.o: ISA 0xe0000000 is not supported
  14-r: jov: x.o: ISA 0xe0000000 is not supported
  15: jov: x.o: ISA 0xf0000000 is not supported
  15-r: jov: x.o: ISA 0xf0000000 is not supported

A later input is refused the same way, after a first that the tables know.

  $ python3 isa.py s.o r6.o 9
  $ printf '\t.data\n\t.word 1\n' | as -32 -mips32 -o data.o
  $ jov -m elf32btsmip -o out data.o r6.o
  jov: r6.o: ISA mips32r6 is not supported
  jov: failed to merge target specific data of file r6.o
  [1]
