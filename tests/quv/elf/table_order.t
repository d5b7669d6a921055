A file may put the string table of its symbols before the symbol table: the reader learns what
the table is for from the symbol table that links to it, whichever comes first, and the file
reads and links as it does with the tables the other way round.

  $ printf '\t.text\n\t.globl __start\n__start:\n\tjal helper\n\tnop\nhelper:\n\tjr $31\n\tnop\n\t.data\nv:\t.word helper\n' > t.s
  $ as -32 t.s -o t.o
  $ cat > swap.py <<'END'
  > import struct, sys
  > data = bytearray(open(sys.argv[1], "rb").read())
  > shoff, = struct.unpack_from(">I", data, 0x20)
  > count, = struct.unpack_from(">H", data, 0x30)
  > headers = [list(struct.unpack_from(">10I", data, shoff + 40 * i)) for i in range(count)]
  > symtab = next(i for i, h in enumerate(headers) if h[1] == 2)
  > strtab = headers[symtab][6]
  > # Ahead of every header that leads to the symbol table: the first of the relocations.
  > ahead = next(i for i, h in enumerate(headers) if h[1] == 9)
  > headers[ahead], headers[strtab] = headers[strtab], headers[ahead]
  > headers[symtab][6] = ahead
  > for i, h in enumerate(headers):
  >     struct.pack_into(">10I", data, shoff + 40 * i, *h)
  > open(sys.argv[1], "wb").write(data)
  > print("strings at", ahead, "symbols at", symtab)
  > END
  $ cp t.o swapped.o && python3 swap.py swapped.o
  strings at 2 symbols at 9
  $ kodrim -t t.o | sed 1,2d > t.symbols && kodrim -t swapped.o | sed 1,2d > swapped.symbols
  $ diff t.symbols swapped.symbols && grep -c 'helper$' swapped.symbols
  1
  $ jov -m elf32btsmip -o t t.o && jov -m elf32btsmip -o swapped swapped.o && cmp t swapped
  $ vyn swapped | grep helper
  100000bc t helper
