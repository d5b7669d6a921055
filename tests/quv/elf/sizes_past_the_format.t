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
