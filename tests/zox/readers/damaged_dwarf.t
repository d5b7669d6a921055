Damaged debugging information is reported, never a crash: bytes of the DWARF sections of a
compiled program are overwritten at random places, and the reader either reads the result or
says why it cannot.

  $ printf 'struct s { int a; char b[4]; };\nstruct s g;\nint f(int x) { return x + g.a; }\nint main(void) { return f(1); }\n' > t.c
  $ yrc -g -O1 -T sim.lds t.c -o t
  $ python3 - <<'SCRIPT'
  > import random, struct, subprocess
  > image = open('t', 'rb').read()
  > shoff, = struct.unpack_from('>I', image, 0x20)
  > shentsize, shnum, shstrndx = struct.unpack_from('>HHH', image, 0x2e)
  > def header(i):
  >     return struct.unpack_from('>IIIIII', image, shoff + i * shentsize)
  > names = header(shstrndx)[4]
  > sections = {}
  > for i in range(shnum):
  >     name, kind, flags, addr, offset, size = header(i)
  >     text = image[names + name:image.index(b'\0', names + name)].decode()
  >     sections[text] = (offset, size)
  > targets = [sections[n] for n in ('.debug_info', '.debug_abbrev', '.debug_line', '.debug_str')]
  > random.seed(7)
  > crashes = 0
  > for trial in range(150):
  >     damaged = bytearray(image)
  >     for _ in range(1 + trial % 6):
  >         offset, size = random.choice(targets)
  >         damaged[offset + random.randrange(size)] = random.randrange(256)
  >     open('damaged', 'wb').write(damaged)
  >     status = subprocess.run(['dwarfdies', '-depth', '20', '-lines', 'damaged'],
  >                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
  >     if status not in (0, 1):
  >         crashes += 1
  > print('crashes:', crashes)
  > SCRIPT
  crashes: 0
