Damage anywhere in the stabs of an object gives messages, never a crash: every byte of ".stab"
and ".stabstr" in turn is replaced by a colon and by all ones, which make string indexes, type
numbers, counts and descriptors absurd.

  $ cat $SUPPORT/stabs/program.s > s.s
  $ sed 1d $SUPPORT/stabs/class.s >> s.s
  $ as -o s.o s.s
  $ cat > damage.py <<'PY'
  > import os, struct, subprocess, sys
  > os.environ['ASAN_OPTIONS'] = 'exitcode=86'  # a sanitizer's report is a crash too
  > data = open(sys.argv[1], 'rb').read()
  > shoff, = struct.unpack_from('>I', data, 0x20)
  > shentsize, shnum, shstrndx = struct.unpack_from('>HHH', data, 0x2e)
  > headers = [struct.unpack_from('>IIIIII', data, shoff + i * shentsize) for i in range(shnum)]
  > names = headers[shstrndx][4]
  > runs = crashes = 0
  > for h in headers:
  >     name = data[names + h[0]:data.index(b'\0', names + h[0])]
  >     if name not in (b'.stab', b'.stabstr'):
  >         continue
  >     for at in range(h[4], h[4] + h[5]):
  >         for value in (0x3a, 0xff):
  >             bad = bytearray(data)
  >             bad[at] = value
  >             open('bad.o', 'wb').write(bad)
  >             for option in ('-g', '-e')[at % 2:at % 2 + 1]:
  >                 result = subprocess.run(['kodrim', option, 'bad.o'],
  >                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
  >                 runs += 1
  >                 if result.returncode not in (0, 1):
  >                     crashes += 1
  >                     print(name, hex(at - h[4]), hex(value), option, result.returncode)
  > print(runs > 500, crashes)
  > PY
  $ python3 damage.py s.o
  True 0
