ECOFF symbolic debugging information in a ".mdebug" section. The file m.c has a structure type, a
procedure with two parameters, a local in its body block and two lines (the first line step in
the two-byte form); n.c has an enumeration and a union told from the members, a pointer to m.c's
structure and an array. Our tools write no symbols into such a section, so the linker copies room
for it and the tables are written into the program.

  $ printf 'struct pair { int first; char second; };\nstruct pair global_pair;\nint add(int x, int y)\n{\n  int sum = x + y;\n  return sum;\n}\n' > m.c
  $ cat > tables.py <<'END'
  > import sys
  > from mdebug import Mdebug, ST, SC, BT, TQ, INDEX_NIL
  > m = Mdebug()
  > f = m.file("m.c")
  > t_int, t_char, proc_end, t_ret = f.tir(BT["Int"]), f.tir(BT["Char"]), f.word(12), f.tir(BT["Int"])
  > t_pair = f.tir(BT["Struct"]); f.rndx(0, 1)
  > for name, st, sc, value, index in [
  >         ("m.c", "File", "Text", 0, 13), ("pair", "Block", "Info", 8, 5),
  >         ("first", "Member", "Info", 0, t_int), ("second", "Member", "Info", 32, t_char),
  >         ("pair", "End", "Info", 0, 1), ("add", "Proc", "Text", 0x80010000, proc_end),
  >         ("x", "Param", "Abs", 0, t_int), ("y", "Param", "Abs", 4, t_int),
  >         ("", "Block", "Text", 0, 11), ("sum", "Local", "Abs", -8, t_int),
  >         ("", "End", "Text", 12, 8), ("add", "End", "Text", 12, 5), ("m.c", "End", "Text", 0, 0)]:
  >     f.sym("" if name == "add" and st == "Proc" and "nameless" in sys.argv else name,
  >           ST[st], SC[sc], value, index)
  > f.procedure(0x80010000, 5, 3, 6, [0x80, 0x00, 0x02, 0x11], 2)
  > n = m.file("n.c")
  > n_int, n_char = n.tir(BT["Int"]), n.tir(BT["Char"])
  > t_pointer = n.tir(BT["Struct"], TQ["Ptr"]); n.rndx(0, 1)
  > t_array = n.tir(BT["Int"], TQ["Array"]); n.rndx(1, n_int); n.word(0); n.word(2); n.word(32)
  > for name, st, sc, value, index in [
  >         ("n.c", "File", "Text", 0, 10), ("color", "Block", "Info", 4, 5),
  >         ("red", "Member", "Info", 0, INDEX_NIL), ("green", "Member", "Info", 5, INDEX_NIL),
  >         ("color", "End", "Info", 0, 1), ("u", "Block", "Info", 4, 9),
  >         ("i", "Member", "Info", 0, n_int), ("c", "Member", "Info", 0, n_char),
  >         ("u", "End", "Info", 0, 5), ("n.c", "End", "Text", 0, 0)]:
  >     n.sym(name, ST[st], SC[sc], value, index)
  > m.external("add", ST["Proc"], SC["Text"], 0x80010000, INDEX_NIL, 0)
  > m.external("global_pair", ST["Global"], SC["Data"], 0x80020000, t_pair, 0)
  > m.external("pp", ST["Global"], SC["Data"], 0x80020008, t_pointer, 1)
  > m.external("table", ST["Global"], SC["Data"], 0x8002000c, t_array, 1)
  > if "damaged" in sys.argv:
  >     m.external("stray", ST["Global"], SC["Data"], 0x80020000, INDEX_NIL, 7)
  >     f.symbols[12] = (0, 0, 20 << 26 | 1 << 21 | 0)
  >     m.external_strings += b"x"
  >     m.externals.append((0, 1000, 0, 1 << 26 | 2 << 21))
  > print(m.size()) if sys.argv[1] == "size" else m.patch(sys.argv[1])
  > END
  $ build() {
  >   printf '\t.text\n\t.globl add\nadd:\taddu $2,$4,$5\n\tjr $31\n\tnop\n\t.data\n' > "$1.s"
  >   printf 'global_pair:\t.word 1, 2\npp:\t.word global_pair\ntable:\t.word 7, 8, 9\n' >> "$1.s"
  >   printf '\t.section .mdebuG\n' >> "$1.s"
  >   printf '\t.space %s\n' "$(python3 tables.py size "$@")" >> "$1.s"
  >   printf 'SECTIONS {\n .text 0x80010000 : { *(.text) }\n .data 0x80020000 : { *(.data) }\n /DISCARD/ : { *(.reginfo) }\n}\n' > m.ld
  >   as -n32 -o "$1.o" "$1.s" && jov -T m.ld -e add -o "$1" "$1.o" && python3 tables.py "$@"
  > }
  $ build m

A pointer in n.c to the structure of m.c is the very type that m.c's definition fills in when m.c
is read; the members decide what a block of members is.

  $ zox -nx -batch m -ex 'whatis pp' -ex 'print *pp' -ex 'ptype enum color' -ex 'print green' \
  >   -ex 'print (enum color) 0' -ex 'ptype union u' -ex 'whatis table' -ex 'print table' \
  >   -ex 'print sizeof (union u)' -ex 'info sources' 2>&1 | sed "s|$PWD|.|"
  type = struct pair *
  $1 = {first = 1, second = 0 '\000'}
  type = enum color {red, green = 5}
  $2 = green
  $3 = red
  type = union u {
      int i;
      char c;
  }
  type = int [3]
  $4 = {7, 8, 9}
  $5 = 4
  Source files for which symbols have been read in:
  
  ./m.c, n.c
  
  Source files for which symbols will be read in on demand:
  
  

The file is read in part at load, in full when a name in it is first needed; the structure's
definition is the type of the global, lines and parameters come from the procedure descriptor
and its symbols.

  $ zox -nx -batch m -ex 'set width 0' -ex 'info sources' -ex 'info line add' -ex 'info sources' \
  >   -ex 'info line m.c:6' -ex 'break add' -ex 'ptype struct pair' -ex 'whatis global_pair' \
  >   -ex 'print global_pair' -ex 'ptype add' -ex 'info functions' -ex 'list add' \
  >   -ex 'info source' 2>&1 | sed "s|$PWD|.|"
  Source files for which symbols have been read in:
  
  
  
  Source files for which symbols will be read in on demand:
  
  n.c, ./m.c
  Line 5 of "m.c" starts at address 0x80010000 <add> and ends at 0x80010004 <add+4>.
  Source files for which symbols have been read in:
  
  ./m.c
  
  Source files for which symbols will be read in on demand:
  
  n.c
  Line 6 of "m.c" starts at address 0x80010004 <add+4> and ends at 0x8001000c <add+12>.
  Breakpoint 1 at 0x80010004: file m.c, line 6.
  type = struct pair {
      int first;
      char second;
  }
  type = struct pair
  $1 = {first = 1, second = 0 '\000'}
  type = int (int, int)
  All defined functions:
  
  File m.c:
  int add(int, int);
  1\tstruct pair { int first; char second; }; (esc)
  2\tstruct pair global_pair; (esc)
  3\tint add(int x, int y) (esc)
  4\t{ (esc)
  5\t  int sum = x + y; (esc)
  6\t  return sum; (esc)
  7\t} (esc)
  Current source file is m.c
  Located in ./m.c
  Contains 7 lines.
  Source language is c.
  Compiled with ECOFF debugging format.
  Does not include preprocessor macro info.

Damaged tables are complaints, and the rest is read: an external of a file that does not exist,
one whose name lies beyond the external strings, and a local symbol of an unknown type.

  $ build bad damaged
  $ zox -nx -batch -ex 'set complaints 10' -ex 'file bad' -ex 'info line add' 2>&1 | sed "s|$PWD|.|"
  During symbol reading...bad ifd for external symbol: 7 (max 2)...bad iss for external symbol: 1000 (max 32)...unknown local symbol ...with type 20...
  During symbol reading, unknown symbol type 0x14.
  Line 5 of "m.c" starts at address 0x80010000 <add>
     and ends at 0x80010004 <add+4>.

A file descriptor that claims more relative files than the table holds is read as far as the
table goes.

  $ cp bad worse && python3 -m mdebug damage worse fdr.crfd 0xffffffff
  $ timeout 60 zox -nx -batch -ex 'set complaints 10' -ex 'file worse' -ex 'info line add' 2>&1 | sed "s|$PWD|.|"
  During symbol reading...bad ifd for external symbol: 7 (max 2)...bad iss for external symbol: 1000 (max 32)...unknown local symbol ...with type 20...bad file number -1...
  During symbol reading, unknown symbol type 0x14.
  Line 5 of "m.c" starts at address 0x80010000 <add>
     and ends at 0x80010004 <add+4>.

A file whose second local symbol is "@stabs" holds stabs among its local symbols (the index
carries the stab code); the stabs reader reads them, and labels whose index is a line give the
lines.

  $ printf 'int counter;\nint twice(int x)\n{\n  return x + x;\n}\n' > s.c
  $ cat > stabs.py <<'END'
  > import sys
  > from mdebug import Mdebug, ST, SC, INDEX_NIL
  > STAB = 0x8f300
  > m = Mdebug()
  > f = m.file("s.c")
  > proc_end = f.word(10)
  > for name, st, sc, value, index in [
  >         ("s.c", "File", "Text", 0, 12), ("@stabs", "Nil", "Info", 0, INDEX_NIL),
  >         ("s.c", "Label", "Text", 0x80010000, STAB + 0x64),
  >         ("int:t1=r1;-2147483648;2147483647;", "Label", "Info", 0, STAB + 0x80),
  >         ("twice:F1", "Label", "Text", 0x80010000, STAB + 0x24),
  >         ("x:p1", "Label", "Info", 0, STAB + 0xa0),
  >         ("twice", "Proc", "Text", 0x80010000, proc_end),
  >         ("", "Label", "Text", 0x80010000, 3), ("", "Label", "Text", 0x80010004, 4),
  >         ("", "End", "Text", 12, 6), ("", "Label", "Text", 12, STAB + 0x24),
  >         ("counter:G1", "Label", "Info", 0, STAB + 0x20)]:
  >     f.sym(name, ST[st], SC[sc], value, index)
  > m.external("twice", ST["Proc"], SC["Text"], 0x80010000, INDEX_NIL, 0)
  > m.external("counter", ST["Global"], SC["Data"], 0x80020000, INDEX_NIL, 0)
  > print(m.size()) if sys.argv[1] == "size" else m.patch(sys.argv[1])
  > END
  $ printf '\t.text\n\t.globl twice\ntwice:\taddu $2,$4,$4\n\tjr $31\n\tnop\n\t.data\n\t.globl counter\ncounter:\t.word 21\n\t.section .mdebuG\n\t.space %s\n' "$(python3 stabs.py size)" > s.s
  $ as -n32 -o s.o s.s && jov -T m.ld -e twice -o s s.o && python3 stabs.py s
  $ zox -nx -batch s -ex 'info sources' -ex 'info line twice' -ex 'ptype twice' -ex 'print counter' \
  >   -ex 'break twice' -ex 'list 4,4' -ex 'info source' 2>&1 | sed "s|$PWD|.|"
  Source files for which symbols have been read in:
  
  
  
  Source files for which symbols will be read in on demand:
  
  ./s.c
  Line 3 of "s.c" starts at address 0x80010000 <twice>
     and ends at 0x80010004 <twice+4>.
  type = int (int)
  $1 = 21
  Breakpoint 1 at 0x80010004: file s.c, line 4.
  4\t  return x + x; (esc)
  Current source file is s.c
  Located in ./s.c
  Contains 5 lines.
  Source language is c.
  Compiled with stabs debugging format.
  Does not include preprocessor macro info.

The assembler's own ECOFF tables (`-mdebug`) give an assembly source its lines, and the linker
merges them.

  $ printf '\t.text\n\t.globl\tf\n\t.ent\tf\nf:\n\taddu\t$2,$4,$4\n\taddu\t$2,$2,$2\n\tjr\t$31\n\tnop\n\t.end\tf\n' > f.s
  $ as -n32 -mdebug -o f.o f.s && jov -e f -Ttext 0x80010000 -o f f.o
  $ zox -nx -batch f -ex 'info line f' -ex 'break f' -ex 'list 6,6' -ex 'info source' 2>&1 |
  >   grep -v -e '^Current' -e '^Located'
  Line 5 of "f.s" starts at address 0x80010000 <f> and ends at 0x80010004 <f+4>.
  Breakpoint 1 at 0x80010004: file f.s, line 6.
  6\t\taddu\t$2,$2,$2 (esc)
  Contains 9 lines.
  Source language is asm.
  Compiled with ECOFF debugging format.
  Does not include preprocessor macro info.

In a 64-bit file, a descriptor that puts its lines at an offset so large that no sum reaches them
gives no lines, where the sound file has them.

  $ printf '\t.text\n\t.globl main\n\t.ent main\nmain:\taddiu $2,$0,1\n\tjr $31\n\tnop\n\t.end main\n' > w.s
  $ as -64 -mdebug -o w.o w.s && jov -m elf64btsmip -e main -o w w.o
  $ zox -nx -batch -ex 'file w' -ex 'info line main' 2>&1
  Line 4 of "w.s" starts at address 0x100000a0 <main>
     and ends at 0x100000a4 <main+4>.
  $ python3 - w <<'END'
  > import struct, sys
  > from mdebug import elf_sections
  > data = bytearray(open(sys.argv[1], 'rb').read())
  > sections, order, _ = elf_sections(data)
  > header = sections['.mdebug'][0]
  > descriptors, = struct.unpack_from(order + 'q', data, header + 120)  # cbFdOffset
  > struct.pack_into(order + 'q', data, descriptors + 8, 0x7fffffffffffffff)  # its cbLineOffset
  > open(sys.argv[1], 'wb').write(data)
  > END
  $ zox -nx -batch -ex 'file w' -ex 'info line main' 2>&1
  No line number information available for address 0x100000a0 <main>

A procedure whose local symbol has no name is listed without one, beside those that have names.

  $ build nameless nameless
  $ zox -nx -batch nameless -ex 'info functions' 2>&1 | sed "s|$PWD|.|"
  All defined functions:
  
  File m.c:
  int (int, int);
