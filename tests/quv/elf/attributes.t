Object attributes are merged with the floating-point check; damaged attribute sections (a
vendor of length 0, a subsection of length 0 or beyond the section, a vendor name without its
end) are read no further, and the link goes on without them.

  $ printf '\t.gnu_attribute 4,1\n\t.text\n\t.globl __start\n__start:\n\tnop\n' > a.s
  $ printf '\t.gnu_attribute 4,2\n\t.data\n\t.word 1\n' > b.s
  $ as -32 a.s -o a.o && as -32 b.s -o b.o
  $ kodrim -s -j .gnu.attributes a.o | tail -1
   0000 41000000 0f676e75 00010000 00070401  A....gnu........
  $ jov -m elf32btsmip -o x a.o b.o
  jov: Warning: b.o uses -msingle-float, x uses -mdouble-float
  $ python3 - <<'END'
  > import struct
  > from mdebug import elf_sections
  > data = open('a.o', 'rb').read()
  > at = elf_sections(data)[0]['.gnu.attributes'][0]
  > for name, where, bytes in [('vendor', 1, b'\0\0\0\0'), ('subsection', 10, b'\0\0\0\0'),
  >                            ('beyond', 10, b'\x7f\xff\xff\xff'), ('name', 5, b'gnuxxxxxxxx')]:
  >     damaged = bytearray(data)
  >     damaged[at + where:at + where + len(bytes)] = bytes
  >     open(name + '.o', 'wb').write(damaged)
  > END
  $ for name in vendor subsection beyond name; do
  >   kodrim -h $name.o > /dev/null && jov -m elf32btsmip -o x $name.o b.o && echo "$name: linked"
  > done
  vendor: linked
  subsection: linked
  jov: Warning: b.o uses -msingle-float, x uses -mdouble-float
  beyond: linked
  name: linked
