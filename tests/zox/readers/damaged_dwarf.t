Damaged debugging information is reported, never a crash: bytes of the DWARF sections of a
compiled program are overwritten at random places, and the reader either reads the result or
says why it cannot, both when it reads every DIE and when the debugger loads the program's
partial symbols and then expands them.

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
  >     if trial % 2 == 0:
  >         debugger = subprocess.run(['zox', '-nx', '-batch', '-ex', 'set complaints 100',
  >                                    '-ex', 'file damaged', '-ex', 'ptype struct s',
  >                                    '-ex', 'info scope f', '-ex', 'info line f'],
  >                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
  >         if debugger.returncode not in (0, 1) or 'internal' in debugger.stderr:
  >             crashes += 1
  > print('crashes:', crashes)
  > SCRIPT
  crashes: 0

A section that claims more bytes than the file holds cannot be read, and takes no memory.

  $ cp t huge && python3 -m elf_patch header huge .debug_line size 0x7fffffff
  $ within-memory zox -nx -batch -ex 'file huge' -ex 'print 1' 2>&1 | sed 's|/.*/huge|DIR/huge|'
  Dwarf Error: Can't read DWARF data from 'DIR/huge'
  $1 = 1

The hand-written programs below share one fixture.  "d2" has a base type that claims a byte
size of 0xffffffff, and "d4" is the same in a unit of version 4; in "v" a variable's type is a
DIE that is no type, and in "constant" a type is given by a constant instead of a reference;
"vptr" has a class that names itself as the holder of its virtual-table pointer, but has no such
field; "ada" has an Ada record with a member function.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > odd = die(DW_TAG_base_type, name='odd', byte_size=form(DW_FORM_data4, 0xffffffff), encoding=5)
  > for version in (2, 4):
  >     build(f'd{version}', [unit('d.c', [odd], version=version)])
  > w = die(DW_TAG_variable, label='w', name='w')
  > build('v', [unit('d.c', [
  >     die(DW_TAG_variable, name='v', type=ref('w'), location=address('main')), w])])
  > build('constant', [unit('d.c', [
  >     die(DW_TAG_variable, name='v', type=form(DW_FORM_data4, 30), location=address('main')), w])])
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > m = die(DW_TAG_member, name='m', type=ref('int'), data_member_location=0)
  > def program(name, file, language, klass):
  >     build(name, [unit(file, [klass, int_type,
  >         die(DW_TAG_variable, name='object', type=ref('k'), location=address('object'))],
  >         language=language)], data=['object:\t.4byte\t7'])
  > program('vptr', 'k.cc', 4, die(DW_TAG_structure_type, [m], label='k', name='k', byte_size=4,
  >                                containing_type=ref('k')))
  > program('ada', 'k.adb', 0x0d, die(DW_TAG_structure_type, [m, die(DW_TAG_subprogram, name='op')],
  >                                   label='k', name='k', byte_size=4))
  > SCRIPT

What the user sees of damaged DWARF: complaints are silent until "set complaints" raises their
limit; a unit of an unknown version is left out, with a warning.

  $ zox -nx -batch -ex 'file d2' -ex 'ptype odd' 2>&1
  type = odd

Loading reads every DIE once, in one series of complaints; the unit is read again when "ptype"
first needs it, and that complaint stands alone.

  $ zox -nx -batch -ex 'set complaints 5' -ex 'file d2' -ex 'ptype odd' 2>&1
  During symbol reading...Suspicious DW_AT_byte_size value treated as zero instead of 0xffffffff...
  During symbol reading, Suspicious DW_AT_byte_size value treated as zero instead of 0xffffffff.
  type = odd
  $ zox -nx -batch -ex 'set complaints 5' -ex 'file d4' -ex 'ptype odd' 2>&1 | sed 's|/.*/d4|DIR/d4|'
  warning: Dwarf Error: wrong version in compilation unit header (is 4, should be 2) [in module DIR/d4]
  No symbol table is loaded.  Use the "file" command.

"set debug dwarf2-die" dumps each unit's DIEs, to that depth, when the unit is read in full.

  $ zox -nx -batch -ex 'set debug dwarf2-die 2' -ex 'file d2' -ex 'ptype odd' 2>&1 | sed 's|/.*/d2|DIR/d2|'
  
  Read die from .debug_info of DIR/d2:
  Die: DW_TAG_compile_unit (abbrev 1, offset 0xb)
    has children: TRUE
    attributes:
      DW_AT_name (DW_FORM_string) string: "d.c" (not canonicalized)
      DW_AT_language (DW_FORM_data1) constant: 1
    Children:
      Die: DW_TAG_base_type (abbrev 2, offset 0x11)
        parent at offset: 0xb
        has children: FALSE
        attributes:
          DW_AT_name (DW_FORM_string) string: "odd" (not canonicalized)
          DW_AT_byte_size (DW_FORM_data4) constant: 0
          DW_AT_encoding (DW_FORM_data1) constant: 5
  type = odd

A type reference to a DIE that is no type is an error that ends the unit's reading, with the DIE
shown; the session goes on.

  $ zox -nx -batch -ex 'file v' -ex 'ptype v' -ex 'print 1' 2>&1 >/dev/null | sed 's|/.*/v\]|DIR/v]|'
  Die: DW_TAG_variable (abbrev 3, offset 0x1e)
    parent at offset: 0xb
    has children: FALSE
    attributes:
      DW_AT_name (DW_FORM_string) string: "w" (not canonicalized)
  Dwarf Error: Problem turning type die at offset into zox type [in module DIR/v]
  $ zox -nx -batch -ex 'file v' -ex 'ptype v' -ex 'print 1' 2>/dev/null
  $1 = 1

A unit that fails leaves no symtab behind, not even those made early for the other files of its
line program (here "h.h"), which would otherwise have no blocks for later lookups to meet.

  $ python3 - <<'SCRIPT'
  > import subprocess
  > from dwarf_units import *
  > w = die(DW_TAG_variable, label='w', name='w')
  > text = source([unit('d.c', [die(DW_TAG_variable, name='v', type=ref('w'),
  >                                 location=address('main')), w], stmt_list=0),
  >                unit('e.c', [die(DW_TAG_subprogram, name='main', external=1, low_pc='main',
  >                                 high_pc='main+8')])])
  > text += '\n'.join(['\t.section .debug_line', '\t.4byte\t.Lline_end - .Lline', '.Lline:',
  >                    '\t.2byte\t2', '\t.4byte\t.Lprogram - .Lheader', '.Lheader:',
  >                    '\t.byte\t4, 1, 0xfb, 14, 13', '\t.byte\t0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1',
  >                    '\t.byte\t0', '\t.asciz\t"d.c"', '\t.byte\t0, 0, 0', '\t.asciz\t"h.h"',
  >                    '\t.byte\t0, 0, 0', '\t.byte\t0', '.Lprogram:', '.Lline_end:']) + '\n'
  > open('lines.s', 'w').write(text)
  > subprocess.run(['as', '-n32', '-o', 'lines.o', 'lines.s'], check=True)
  > subprocess.run(['jov', '-e', 'main', '-Ttext', '0x80010000', '-o', 'lines', 'lines.o'], check=True)
  > SCRIPT
  $ zox -nx -batch -ex 'file lines' -ex 'ptype v' -ex 'info address main' -ex 'info sources' 2>/dev/null
  Symbol "main" is a function at address 0x80010000.
  Source files for which symbols have been read in:
  
  e.c
  
  Source files for which symbols will be read in on demand:
  
  d.c

A type given by a constant instead of a reference is an error of its own.

  $ zox -nx -batch -ex 'file constant' -ex 'ptype v' 2>&1 | sed 's|/.*/constant\]|DIR/constant]|'
  Die: DW_TAG_variable (abbrev 2, offset 0x11)
    parent at offset: 0xb
    has children: FALSE
    attributes:
      DW_AT_name (DW_FORM_string) string: "v" (not canonicalized)
      DW_AT_type (DW_FORM_data4) constant: 30
      DW_AT_location (DW_FORM_block1) block: size 5
  Dwarf Error: Expected reference attribute [in module DIR/constant]

A class that names itself as the holder of its virtual-table pointer, but has no such field, is
read with a complaint; an Ada record cannot have member functions, and one is an error that ends
the unit's reading.

  $ zox -nx -batch -ex 'set complaints 5' -ex 'file vptr' -ex 'print object' 2>&1
  During symbol reading, virtual function table pointer not found when defining class 'k'.
  $1 = {m = 7}
  $ zox -nx -batch -ex 'file ada' -ex 'print object' 2>&1
  unexpected member function in Ada type

A section whose header claims more bytes than the file holds is an error of the file, not a
request for that much memory.

  $ printf 'int main(void) { return 0; }\n' > big.c
  $ yrc -mabi=64 -g -c big.c
  $ python3 -m elf_patch header big.o .debug_info size 0xffffffff0000006c
  $ zox -nx -batch -ex 'file big.o' 2>&1 | sed 's|/.*/big.o|DIR/big.o|'
  Dwarf Error: Can't read DWARF data from 'DIR/big.o'

A function nested in the function that it names as its abstract origin would lead its reading
round in a circle; the reading stops at a depth no real program reaches.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > g = die(DW_TAG_subprogram, name='g', low_pc='main', high_pc='main+4', abstract_origin=ref('f'))
  > f = die(DW_TAG_subprogram, [g], label='f', name='f', external=1, low_pc='main', high_pc='main+8')
  > build('cycle', [unit('c.c', [f])])
  > SCRIPT
  $ zox -nx -batch -ex 'file cycle' -ex 'info scope f' 2>&1 | sed 's|/.*/cycle\]|DIR/cycle]|'
  Dwarf Error: DIEs and their abstract origins nest more than 256 deep in the unit at offset 0x0 [in module DIR/cycle]
