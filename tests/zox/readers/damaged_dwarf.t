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

What the user sees of damaged DWARF: complaints are silent until "set complaints" raises their
limit; a unit header of an unknown version is an error.  Here a base type claims a byte size of
0xffffffff.

  $ cat > d.s <<'SOURCE'
  > 	.text
  > 	.globl	main
  > main:	jr	$31
  > 	nop
  > 	.section .debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11
  > 	.byte	1
  > 	.uleb128 0x03
  > 	.uleb128 0x08
  > 	.uleb128 0x13
  > 	.uleb128 0x0b
  > 	.byte	0, 0
  > 	.uleb128 2
  > 	.uleb128 0x24
  > 	.byte	0
  > 	.uleb128 0x03
  > 	.uleb128 0x08
  > 	.uleb128 0x0b
  > 	.uleb128 0x06
  > 	.uleb128 0x3e
  > 	.uleb128 0x0b
  > 	.byte	0, 0
  > 	.byte	0
  > 	.section .debug_info
  > 	.4byte	.Lend - .Lstart
  > .Lstart:
  > 	.2byte	VERSION
  > 	.4byte	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"d.c"
  > 	.byte	1
  > 	.uleb128 2
  > 	.asciz	"odd"
  > 	.4byte	0xffffffff
  > 	.byte	5
  > 	.byte	0
  > .Lend:
  > SOURCE
  $ for version in 2 4; do
  >   sed "s/VERSION/$version/" d.s > d$version.s
  >   as -n32 -o d$version.o d$version.s && jov -e main -Ttext 0x80010000 -o d$version d$version.o
  > done
  $ zox -nx -batch -ex 'file d2' -ex 'ptype odd' 2>&1
  type = odd

Loading reads every DIE once, in one series of complaints; the unit is read again when "ptype"
first needs it, and that complaint stands alone.

  $ zox -nx -batch -ex 'set complaints 5' -ex 'file d2' -ex 'ptype odd' 2>&1
  During symbol reading...Suspicious DW_AT_byte_size value treated as zero instead of 0xffffffff...
  During symbol reading, Suspicious DW_AT_byte_size value treated as zero instead of 0xffffffff.
  type = odd
  $ zox -nx -batch -ex 'file d4' 2>&1 | sed 's|/.*/d4|DIR/d4|'
  Dwarf Error: wrong version in compilation unit header (is 4, should be 2) [in module DIR/d4]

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

  $ cat > v.s <<'SOURCE'
  > 	.text
  > 	.globl	main
  > main:	jr	$31
  > 	nop
  > 	.section .debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11
  > 	.byte	1
  > 	.uleb128 0x03
  > 	.uleb128 0x08
  > 	.uleb128 0x13
  > 	.uleb128 0x0b
  > 	.byte	0, 0
  > 	.uleb128 2
  > 	.uleb128 0x34
  > 	.byte	0
  > 	.uleb128 0x03
  > 	.uleb128 0x08
  > 	.uleb128 0x49
  > 	.uleb128 0x13
  > 	.uleb128 0x02
  > 	.uleb128 0x0a
  > 	.byte	0, 0
  > 	.uleb128 3
  > 	.uleb128 0x34
  > 	.byte	0
  > 	.uleb128 0x03
  > 	.uleb128 0x08
  > 	.byte	0, 0
  > 	.byte	0
  > 	.section .debug_info
  > 	.4byte	.Lend - .Lstart
  > .Lstart:
  > 	.2byte	2
  > 	.4byte	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"d.c"
  > 	.byte	1
  > 	.uleb128 2
  > 	.asciz	"v"
  > 	.4byte	.Lw - .Lstart + 4
  > 	.byte	5, 3
  > 	.4byte	main
  > .Lw:
  > 	.uleb128 3
  > 	.asciz	"w"
  > 	.byte	0
  > .Lend:
  > SOURCE
  $ as -n32 -o v.o v.s && jov -e main -Ttext 0x80010000 -o v v.o
  $ zox -nx -batch -ex 'file v' -ex 'ptype v' -ex 'print 1' 2>&1 >/dev/null | sed 's|/.*/v\]|DIR/v]|'
  Die: DW_TAG_variable (abbrev 3, offset 0x1e)
    parent at offset: 0xb
    has children: FALSE
    attributes:
      DW_AT_name (DW_FORM_string) string: "w" (not canonicalized)
  Dwarf Error: Problem turning type die at offset into zox type [in module DIR/v]
  $ zox -nx -batch -ex 'file v' -ex 'ptype v' -ex 'print 1' 2>/dev/null
  $1 = 1

A type given by a constant instead of a reference is an error of its own.

  $ sed '/0x49$/{n;s/0x13/0x06/}' v.s > constant.s
  $ as -n32 -o constant.o constant.s && jov -e main -Ttext 0x80010000 -o constant constant.o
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
read with a complaint.

  $ cat > vptr.s <<'SOURCE'
  > 	.text
  > 	.globl	main
  > main:	jr	$31
  > 	nop
  > 	.data
  > object:	.4byte	7
  > 	.section .debug_abbrev
  > 	.uleb128 1, 0x11
  > 	.byte	1
  > 	.uleb128 0x03, 0x08, 0x13, 0x0b
  > 	.byte	0, 0
  > 	.uleb128 2, 0x13
  > 	.byte	1
  > 	.uleb128 0x03, 0x08, 0x0b, 0x0b, 0x1d, 0x13
  > 	.byte	0, 0
  > 	.uleb128 3, 0x0d
  > 	.byte	0
  > 	.uleb128 0x03, 0x08, 0x49, 0x13, 0x38, 0x0b
  > 	.byte	0, 0
  > 	.uleb128 4, 0x24
  > 	.byte	0
  > 	.uleb128 0x03, 0x08, 0x0b, 0x0b, 0x3e, 0x0b
  > 	.byte	0, 0
  > 	.uleb128 5, 0x34
  > 	.byte	0
  > 	.uleb128 0x03, 0x08, 0x49, 0x13, 0x02, 0x0a
  > 	.byte	0, 0
  > 	.byte	0
  > 	.section .debug_info
  > 	.4byte	.Lend - .Lstart
  > .Lstart:
  > 	.2byte	2
  > 	.4byte	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"k.cc"
  > 	.byte	4
  > .Lk:	.uleb128 2
  > 	.asciz	"k"
  > 	.byte	4
  > 	.4byte	.Lk - .Lstart + 4
  > 	.uleb128 3
  > 	.asciz	"m"
  > 	.4byte	.Lint - .Lstart + 4
  > 	.byte	0
  > 	.byte	0
  > .Lint:	.uleb128 4
  > 	.asciz	"int"
  > 	.byte	4, 5
  > 	.uleb128 5
  > 	.asciz	"object"
  > 	.4byte	.Lk - .Lstart + 4
  > 	.byte	5, 3
  > 	.4byte	object
  > 	.byte	0
  > .Lend:
  > SOURCE
  $ as -n32 -o vptr.o vptr.s && jov -e main -Ttext 0x80010000 -o vptr vptr.o
  $ zox -nx -batch -ex 'set complaints 5' -ex 'file vptr' -ex 'print object' 2>&1
  During symbol reading, virtual function table pointer not found when defining class 'k'.
  $1 = {m = 7}

An Ada record cannot have member functions: one is an error that ends the unit's reading.

  $ python3 - <<'SCRIPT'
  > s = open('vptr.s').read()
  > s = s.replace('"k.cc"\n\t.byte\t4\n', '"k.adb"\n\t.byte\t0x0d\n')
  > s = s.replace('0x0b, 0x0b, 0x1d, 0x13\n', '0x0b, 0x0b\n')
  > s = s.replace('\t.4byte\t.Lk - .Lstart + 4\n\t.uleb128 3\n', '\t.uleb128 3\n')
  > s = s.replace('\t.byte\t0\n\t.byte\t0\n.Lint:', '\t.byte\t0\n\t.uleb128 6\n\t.asciz\t"op"\n\t.byte\t0\n.Lint:')
  > s = s.replace('\t.byte\t0\n\t.section .debug_info',
  >               '\t.uleb128 6, 0x2e\n\t.byte\t0\n\t.uleb128 0x03, 0x08\n\t.byte\t0, 0\n\t.byte\t0\n\t.section .debug_info')
  > open('ada.s', 'w').write(s)
  > SCRIPT
  $ as -n32 -o ada.o ada.s && jov -e main -Ttext 0x80010000 -o ada ada.o
  $ zox -nx -batch -ex 'file ada' -ex 'print object' 2>&1
  unexpected member function in Ada type
