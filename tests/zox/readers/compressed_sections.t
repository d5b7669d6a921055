DWARF sections may be compressed: "ZLIB", the size in 8 big-endian bytes, then one or more zlib
streams.  Here the sections of a compiled program are replaced by compressed copies, each of two
streams; a copy that announces one byte too many is an error.

  $ printf 'int add(int x, int y) {\n  return x + y;\n}\nint main(void) {\n  return add(1, 2);\n}\n' > prog.c
  $ yrc -g -O0 -T sim.lds prog.c -o prog
  $ cat > compress.py <<'SCRIPT'
  > import struct, sys, zlib
  > source, target, extra = sys.argv[1], sys.argv[2], int(sys.argv[3])
  > image = bytearray(open(source, 'rb').read())
  > shoff, = struct.unpack_from('>I', image, 0x20)
  > shentsize, shnum, shstrndx = struct.unpack_from('>HHH', image, 0x2e)
  > def header(i):
  >     return struct.unpack_from('>IIIIII', image, shoff + i * shentsize)
  > names = header(shstrndx)[4]
  > for i in range(shnum):
  >     name, kind, flags, addr, offset, size = header(i)
  >     text = image[names + name:image.index(b'\0', names + name)].decode()
  >     if text in ('.debug_info', '.debug_line', '.debug_str', '.debug_abbrev'):
  >         data = bytes(image[offset:offset + size])
  >         half = len(data) // 2
  >         packed = (b'ZLIB' + struct.pack('>Q', len(data) + extra) +
  >                   zlib.compress(data[:half]) + zlib.compress(data[half:]))
  >         struct.pack_into('>II', image, shoff + i * shentsize + 16, len(image), len(packed))
  >         image += packed
  > open(target, 'wb').write(image)
  > SCRIPT
  $ python3 compress.py prog zprog 0
  $ zox -nx -batch zprog -ex 'info functions ^add$' -ex 'info line add' | sed 's/0x[0-9a-f]*/ADDR/g'
  All functions matching regular expression "^add$":
  
  File prog.c:
  int add(int, int);
  Line 1 of "prog.c" starts at address ADDR <add>
     and ends at ADDR <add+32>.
  $ python3 compress.py prog bad 1
  $ zox -nx -batch bad 2>&1 | sed 's|/[^ ]*/bad|DIR/bad|'
  Dwarf Error: concluding DWARF uncompression in 'DIR/bad': 0
