Damage anywhere in the debugging sections of a compiled object gives messages, never a crash:
every byte of every DWARF section in turn is replaced, by turns with a value that continues a
LEB128 number and with all ones to the section's end, which makes lengths, counts and codes absurd.

  $ cat > x.c <<'C'
  > struct point { int x; int y; };
  > static int total;
  > int add(struct point *p, int k) { int s = p->x + p->y + k; total += s; return s; }
  > C
  $ yrc -g -O2 -c x.c -o n32.o
  $ yrc -g -O2 -mabi=64 -c x.c -o n64.o
  $ cat > damage.py <<'PY'
  > import os, struct, subprocess, sys
  > os.environ['ASAN_OPTIONS'] = 'exitcode=86'  # a sanitizer's report is a crash too
  > def sections(data):
  >     wide = data[4] == 2
  >     if wide:
  >         shoff, = struct.unpack_from('>Q', data, 0x28)
  >         shentsize, shnum, shstrndx = struct.unpack_from('>HHH', data, 0x3a)
  >         layout, name_at, offset_at, size_at = '>IIQQQQ', 0, 4, 5
  >     else:
  >         shoff, = struct.unpack_from('>I', data, 0x20)
  >         shentsize, shnum, shstrndx = struct.unpack_from('>HHH', data, 0x2e)
  >         layout, name_at, offset_at, size_at = '>IIIIII', 0, 4, 5
  >     headers = [struct.unpack_from(layout, data, shoff + i * shentsize) for i in range(shnum)]
  >     names = headers[shstrndx][offset_at]
  >     for h in headers:
  >         name = data[names + h[name_at]:data.index(b'\0', names + h[name_at])].decode()
  >         if name.startswith('.debug_'):
  >             yield name, h[offset_at], h[size_at], shoff
  > runs = crashes = 0
  > for path in sys.argv[1:]:
  >     original = open(path, 'rb').read()
  >     for name, offset, size, shoff in sections(original):
  >         for at in range(offset, offset + size):
  >             for value in (0x80, 0xff)[at % 2:at % 2 + 1]:
  >                 data = bytearray(original)
  >                 data[at] = value
  >                 if value == 0xff:
  >                     data[at + 1:offset + size] = b'\xff' * (offset + size - at - 1)
  >                 open('bad.o', 'wb').write(data)
  >                 result = subprocess.run(['kodrim', '-WilLaFforRsm', 'bad.o'],
  >                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
  >                 runs += 1
  >                 if result.returncode not in (0, 1):
  >                     crashes += 1
  >                     print(name, hex(at - offset), hex(value), result.returncode)
  > print(runs > 500, crashes)
  > PY
  $ python3 damage.py n32.o n64.o
  True 0
