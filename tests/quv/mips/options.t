An n64 object's options hold its register record. An entry whose size is below its header's is
reported and ends the walk; a register record cut short by the section's end makes the object
unreadable.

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
  jov: x: Warning: bad `.MIPS.options' option size 4 smaller than its header
  $ jov -m elf64btsmip -o x big.o && echo linked
  linked
  $ cp o.o cut.o && python3 -m elf_patch header cut.o .MIPS.options size 0x10
  $ jov -m elf64btsmip -o x cut.o
  jov: cut.o: don't know how to handle processor specific section `.MIPS.options' [0x7000000d]
  cut.o: file not recognized: File format not recognized
  [1]
