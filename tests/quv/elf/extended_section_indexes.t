A symbol whose section index says that it is kept in a table of extended indexes, in an object that
has no such table, is refused with its number in the symbol table, by each class and byte order,
whether the whole table is read or only its global part.

  $ cat > x.s <<'END'
  > 	.text
  > 	.globl	g
  > g:	nop
  > 	.globl	h
  > h:	nop
  > END
  $ cat > xindex.py <<'END'
  > import struct, sys
  > from mdebug import elf_sections
  > path, name = sys.argv[1:]
  > data = bytearray(open(path, "rb").read())
  > sections, order, wide = elf_sections(data)
  > at, size, _ = sections[".symtab"]
  > strings = sections[".strtab"][0]
  > entry, index_at = (24, 6) if wide else (16, 14)
  > for index in range(size // entry):
  >     offset, = struct.unpack_from(order + "I", data, at + index * entry)
  >     if data[strings + offset:].split(b"\0")[0] == name.encode():
  >         struct.pack_into(order + "H", data, at + index * entry + index_at, 0xffff)
  >         print(index)
  > open(path, "wb").write(data)
  > END
  $ as -32 x.s -o be32.o && python3 xindex.py be32.o h
  7
  $ as -64 -EL x.s -o le64.o && python3 xindex.py le64.o h
  7
  $ vyn be32.o
  QUV: be32.o symbol number 7 references nonexistent SHT_SYMTAB_SHNDX section
  vyn: be32.o: No symbols
  [1]
  $ kodrim -t le64.o > /dev/null
  QUV: le64.o symbol number 7 references nonexistent SHT_SYMTAB_SHNDX section
  kodrim: le64.o: Bad value
  [1]
  $ jov -m elf32btsmip -e g -o x be32.o
  jov: be32.o symbol number 7 references nonexistent SHT_SYMTAB_SHNDX section
  be32.o: could not read symbols: Bad value
  [1]
  $ jov -m elf64ltsmip -e g -o x le64.o
  jov: le64.o symbol number 7 references nonexistent SHT_SYMTAB_SHNDX section
  le64.o: could not read symbols: Bad value
  [1]

A bad local symbol does not keep the globals out: a link refuses it where it needs the locals,
in its pass over relocations and in its final link, once in each.

  $ cat > local.s <<'LOCAL_END'
  > 	.text
  > 	.globl	g
  > g:	nop
  > l:	nop
  > 	.data
  > 	.word	l
  > LOCAL_END
  $ as -32 local.s -o local32.o && python3 xindex.py local32.o l
  4
  $ jov -m elf32btsmip -e g -o x local32.o
  jov: local32.o symbol number 4 references nonexistent SHT_SYMTAB_SHNDX section
  jov: can not read symbols: Bad value
  jov: local32.o symbol number 4 references nonexistent SHT_SYMTAB_SHNDX section
  jov: final link failed: Bad value
  [1]
