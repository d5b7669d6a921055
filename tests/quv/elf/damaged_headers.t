Section headers that link to each other, or to themselves, are read without going round for
ever.

  $ printf '\t.text\n\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\nv:\t.word 1\n' > d.s
  $ as -32 d.s -o d.o
  $ cp d.o strings.o && python3 -m elf_patch link strings.o .strtab .shstrtab
  $ python3 -m elf_patch link strings.o .shstrtab .strtab
  $ cp d.o self.o && python3 -m elf_patch link self.o .strtab .strtab
  $ cp d.o symbols.o && python3 -m elf_patch link symbols.o .symtab .symtab
  $ for name in strings self symbols; do
  >   echo "$name: $(kodrim -t $name.o | grep -c '^0')" symbols
  >   jov -m elf32btsmip -e 0 -o x $name.o && echo "$name: linked"
  > done
  strings: 7 symbols
  strings: linked
  self: 7 symbols
  self: linked
  symbols: 7 symbols
  symbols: linked

A relocation section that claims more bytes than the file holds makes the file unreadable,
before a link sets memory aside for that many relocations.

  $ printf 'int v;\nint f(void) { return v; }\n' > c.c
  $ yrc -mabi=32 -g -c c.c -o c.o
  $ python3 -m elf_patch header c.o .rel.debug_line size 0x80000000
  $ within-memory sh -c 'jov -r -o r.o c.o; kodrim -h c.o'
  c.o: file not recognized: File truncated
  kodrim: c.o: File truncated
  [1]

A section aligned to half the address space lands where no file can reach: the link fails,
naming it, before memory is set aside for it.

  $ printf '\t.text\n\t.globl __start\n__start:\n\tjr $31\n\tnop\n' > o.s
  $ printf '\t.data\n\t.globl v\nv:\t.word 1\n' > v.s
  $ as -64 -EL o.s -o o.o && as -64 -EL v.s -o v.o
  $ python3 -m elf_patch header o.o .MIPS.options align 0x8000000000000000
  $ within-memory jov -m elf64ltsmip -o x v.o o.o
  jov: section `.MIPS.options' at 8000000000000000 of size 8000000000000028 lies outside the output's address space
  [1]

The section headers may be counted by the first of them instead of the file header. Either way
the table is read whole, a table that the file cuts short is truncated, and a first header that
counts no headers leaves no object.

  $ cat > counts.py <<'END'
  > import struct, sys
  > path, action = sys.argv[1:]
  > data = bytearray(open(path, "rb").read())
  > shoff, = struct.unpack_from(">I", data, 0x20)
  > count, strndx = struct.unpack_from(">HH", data, 0x30)
  > if action == "cut":
  >     data = data[:shoff + count // 2 * 40]
  > else:
  >     struct.pack_into(">HH", data, 0x30, 0, 0xffff)
  >     struct.pack_into(">II", data, shoff + 0x14, count if action == "move" else 0, strndx)
  > open(path, "wb").write(data)
  > END
  $ cp d.o counted.o && python3 counts.py counted.o move
  $ cp d.o none.o && python3 counts.py none.o clear
  $ cp d.o cut.o && python3 counts.py cut.o cut
  $ cp cut.o counted_cut.o && python3 counts.py counted_cut.o move
  $ kodrim -h d.o > plain.txt && kodrim -h counted.o | sed 's/counted/d/' | diff - plain.txt
  $ jov -m elf32btsmip -e 0 -o x counted.o && echo linked
  linked
  $ for name in cut counted_cut none; do kodrim -h $name.o; jov -m elf32btsmip -e 0 -o x $name.o; done
  kodrim: cut.o: File truncated
  cut.o: file not recognized: File truncated
  kodrim: counted_cut.o: File truncated
  counted_cut.o: file not recognized: File truncated
  kodrim: none.o: File format not recognized
  none.o: file not recognized: File format not recognized
  [1]

Two relocation sections that name the same target are both read as that section's, and a
relocatable link carries both, whichever header is kept where.

  $ printf '\t.text\n\t.globl __start\n__start:\n\tjal f\n\tnop\n\tjal g\n\tnop\n' > two.s
  $ printf '\t.data\n\t.word f\n\t.word g\n\t.word h\n' >> two.s
  $ as -32 two.s -o two.o
  $ python3 -m elf_patch header two.o .rel.data info 1
  $ kodrim -r two.o | tail -n +4 | tee two.relocs
  RELOCATION RECORDS FOR [.text]:
  OFFSET   TYPE              VALUE 
  00000000 R_MIPS_26         f
  00000008 R_MIPS_26         g
  00000000 R_MIPS_32         f
  00000004 R_MIPS_32         g
  00000008 R_MIPS_32         h
  
  
  $ jov -m elf32btsmip -r -o two-r.o two.o && kodrim -r two-r.o | tail -n +4 | cmp - two.relocs

An empty table counts for nothing: one that comes first gives way to the next, one that comes
second adds no relocations to the first's.

  $ cp two.o first-empty.o && python3 -m elf_patch header first-empty.o .rel.text size 0
  $ cp two.o second-empty.o && python3 -m elf_patch header second-empty.o .rel.data size 0
  $ for name in first-empty second-empty; do
  >   kodrim -r $name.o | tail -n +4
  >   jov -m elf32btsmip -r -o $name-r.o $name.o && kodrim -r $name-r.o | tail -n +4 | cmp - <(kodrim -r $name.o | tail -n +4)
  > done
  RELOCATION RECORDS FOR [.text]:
  OFFSET   TYPE              VALUE 
  00000000 R_MIPS_32         f
  00000004 R_MIPS_32         g
  00000008 R_MIPS_32         h
  
  
  RELOCATION RECORDS FOR [.text]:
  OFFSET   TYPE              VALUE 
  00000000 R_MIPS_26         f
  00000008 R_MIPS_26         g
  
  

A file holds at most one symbol table, one dynamic symbol table and one extended-index table, and
a section at most two relocation sections. A second table, or a third relocation section, would
take the place of what was read against the first, so the file is refused as unreadable.

  $ printf '\t.section .rodata,"a"\n\t.word h\n' >> two.s
  $ as -32 two.s -o three.o
  $ python3 -m elf_patch header three.o .rel.data info 1
  $ python3 -m elf_patch header three.o .rel.rodata info 1
  $ cp d.o tables.o && python3 -m elf_patch link tables.o .data .strtab
  $ python3 -m elf_patch header tables.o .data entsize 16
  $ python3 -m elf_patch header tables.o .data info 0
  $ python3 -m elf_patch header tables.o .data type 2
  $ cp d.o dynamic.o && for name in .data .pdr; do
  >   python3 -m elf_patch header dynamic.o $name type 11
  >   python3 -m elf_patch header dynamic.o $name entsize 16
  > done
  $ cp d.o indexes.o && python3 -m elf_patch header indexes.o .data type 18
  $ python3 -m elf_patch header indexes.o .pdr type 18
  $ for name in three tables dynamic indexes; do
  >   kodrim -h $name.o; vyn $name.o; jov -m elf32btsmip -e 0 -o x $name.o && echo linked
  > done
  kodrim: three.o: File format not recognized
  vyn: three.o: File format not recognized
  three.o: file not recognized: File format not recognized
  kodrim: tables.o: File format not recognized
  vyn: tables.o: File format not recognized
  tables.o: file not recognized: File format not recognized
  kodrim: dynamic.o: File format not recognized
  vyn: dynamic.o: File format not recognized
  dynamic.o: file not recognized: File format not recognized
  kodrim: indexes.o: File format not recognized
  vyn: indexes.o: File format not recognized
  indexes.o: file not recognized: File format not recognized
  [1]
