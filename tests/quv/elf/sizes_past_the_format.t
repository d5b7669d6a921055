A 32-bit object whose sections' alignment puts them past 4 GiB cannot hold their offsets: the
assembler and the linker refuse it, and write nothing, rather than a file whose offsets wrap.

  $ printf '\t.text\n\tnop\n\t.section .pdr\n\t.p2align 31\n\t.word 1\n' > x.s
  $ as -n32 -o x.o x.s
  x.s: Assembler messages:
  x.s:5: Fatal error: can't write x.o: File too big
  [1]
  $ ls
  x.s

The linker meets the same in an input whose sections ask for 2 GiB alignment:

  $ printf '\t.text\n\tnop\n\t.section .pdr\n\t.word 1\n' | as -n32 -o small.o
  $ python3 - <<'PY'
  > import struct
  > data = bytearray(open("small.o", "rb").read())
  > shoff, = struct.unpack_from(">I", data, 32)
  > size, count, names = struct.unpack_from(">HHH", data, 46)
  > table = struct.unpack_from(">10I", data, shoff + names * size)[4]
  > for i in range(count):
  >     header = list(struct.unpack_from(">10I", data, shoff + i * size))
  >     if data[table + header[0]:].split(b"\0")[0] in (b".pdr", b".reginfo"):
  >         header[8] = 0x80000000
  >         struct.pack_into(">10I", data, shoff + i * size, *header)
  > open("aligned.o", "wb").write(data)
  > PY
  $ jov -r aligned.o -o out
  jov: final link failed: File too big
  [1]
  $ jov -r small.o -o out && ls out
  out

A section's size fits up to the field's largest value, 4 GiB less one byte, and the linker
keeps it; one byte more is refused, and so are two such sections linked into one.  A `.bss`
rounds its size up to its 16-byte alignment, so there 4 GiB less one byte is already too many.

  $ big() { printf '\t.section .big,"aw",@nobits\n\t.space %s\n' $1 | as -n32 -o $2; }
  $ big 0xffffffff fits.o && jov -r fits.o -o kept.o && kodrim -h fits.o kept.o | grep " .big "
    5 .big          ffffffff  00000000  00000000  00000058  2**0
    4 .big          ffffffff  00000000  00000000  00000050  2**0
  $ big 0x100000000 past.o
  {standard input}: Assembler messages:
  {standard input}:2: Fatal error: section .big is too large
  [1]
  $ jov -r fits.o fits.o -o twice.o
  jov: section `.big' at 0000000000000000 of size 00000001fffffffe lies outside the output's address space
  [1]
  $ printf '\t.bss\n\t.space 0xfffffff0\n' | as -n32 -o bss.o && kodrim -h bss.o | grep " .bss "
    2 .bss          fffffff0  00000000  00000000  00000040  2**4
  $ printf '\t.bss\n\t.space 0xfffffff1\n' | as -n32 -o bss.o
  {standard input}: Assembler messages:
  {standard input}:2: Fatal error: section .bss is too large
  [1]
  $ ls past.o twice.o
  ls: cannot access 'past.o': No such file or directory
  ls: cannot access 'twice.o': No such file or directory
  [2]
