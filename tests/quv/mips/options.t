An n64 object's options hold its register record. An entry whose size is below its header's,
or runs past the section's end, is reported and ends the walk; a register record cut short by
the section's end makes the object unreadable.

  $ printf '\t.text\n\t.globl __start\n__start:\n\tjr $31\n\tnop\n' > o.s
  $ as -64 o.s -o o.o
  $ kodrim -s -j .MIPS.options o.o | sed -n '/^ 0000/p' | cut -c1-10
   0000 0128
  $ python3 - <<'END'
  > from mdebug import elf_sections
  > data = open('o.o', 'rb').read()
  > at = elf_sections(data)[0]['.MIPS.options'][0]
  > for name, size in [('small', 4), ('big', 255)]:
  >     damaged = bytearray(data)
  >     damaged[at + 1] = size
  >     open(name + '.o', 'wb').write(damaged)
  > END
  $ jov -m elf64btsmip -o x small.o
  jov: small.o: Warning: bad `.MIPS.options' option size 4 smaller than its header
  $ jov -m elf64btsmip -o x big.o && echo linked
  jov: big.o: Warning: bad `.MIPS.options' option size 255 beyond the section's end
  linked
  $ cp o.o cut.o && python3 -m elf_patch header cut.o .MIPS.options size 0x10
  $ jov -m elf64btsmip -o x cut.o
  jov: cut.o: don't know how to handle processor specific section `.MIPS.options' [0x7000000d]
  cut.o: file not recognized: File format not recognized
  [1]

A link's output holds of each input's options only those that a reader can step through: the
entry that ends the walk, and what follows it in that input, are left out, and the options of
the other inputs follow on from the last good one. Each input here holds one 40-byte entry.

  $ printf '\t.text\n\t.globl g\ng:\n\tjr $31\n\tnop\n' > g.s && as -64 g.s -o g.o
  $ python3 - <<'END'
  > from mdebug import elf_sections
  > data = open('g.o', 'rb').read()
  > at = elf_sections(data)[0]['.MIPS.options'][0]
  > for name, size in [('g0', 0), ('g255', 255)]:
  >     damaged = bytearray(data)
  >     damaged[at + 1] = size
  >     open(name + '.o', 'wb').write(damaged)
  > END
  $ for inputs in "o.o g.o" "o.o g0.o" "g0.o o.o" "o.o g255.o" "g255.o o.o"; do
  >   for link in "" -r; do
  >     jov -m elf64btsmip $link -o x $inputs 2>/dev/null
  >     echo "$inputs $link: $(kodrim -h x | awk '$2 == ".MIPS.options" { print $3 }')"
  >   done
  > done
  o.o g.o : 00000050
  o.o g.o -r: 00000050
  o.o g0.o : 00000028
  o.o g0.o -r: 00000028
  g0.o o.o : 00000028
  g0.o o.o -r: 00000028
  o.o g255.o : 00000028
  o.o g255.o -r: 00000028
  g255.o o.o : 00000028
  g255.o o.o -r: 00000028

The warning is given once, when the input is read, and the output draws none.

  $ jov -m elf64btsmip -o x g0.o o.o
  jov: g0.o: Warning: bad `.MIPS.options' option size 0 smaller than its header
  $ kodrim -h x > /dev/null

A register entry too small to hold its record, though it holds its header, is as bad: its
record would be read from the bytes after it. It is reported, left out with what follows it,
and the link goes on; a final link left with no options
has no such section, and a relocatable one an empty one.

  $ python3 - <<'END'
  > from mdebug import elf_sections
  > for source, size in [('o', 8), ('o', 39), ('g', 39)]:
  >     data = open(source + '.o', 'rb').read()
  >     at = elf_sections(data)[0]['.MIPS.options'][0]
  >     damaged = bytearray(data)
  >     damaged[at + 1] = size
  >     open('%s%d.o' % (source, size), 'wb').write(damaged)
  > END
  $ for inputs in o8.o o39.o "o.o g39.o"; do
  >   for link in "" -r; do
  >     jov -m elf64btsmip $link -o x $inputs && kodrim -h x | awk '$2 == ".MIPS.options" { print $3 }'
  >   done
  > done
  jov: o8.o: Warning: bad `.MIPS.options' option size 8 too small for its register record
  jov: o8.o: Warning: bad `.MIPS.options' option size 8 too small for its register record
  00000000
  jov: o39.o: Warning: bad `.MIPS.options' option size 39 too small for its register record
  jov: o39.o: Warning: bad `.MIPS.options' option size 39 too small for its register record
  00000000
  jov: g39.o: Warning: bad `.MIPS.options' option size 39 too small for its register record
  00000028
  jov: g39.o: Warning: bad `.MIPS.options' option size 39 too small for its register record
  00000028
