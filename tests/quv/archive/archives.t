A deterministic archive is the same bytes each time; long member names go to the name table
and every defined global, unique ones too, to the index.

  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n' | as -n32 -o a_member_with_a_long_name.o
  $ printf '\t.globl u\n\t.type u, @gnu_unique_object\n\t.data\nu:\t.word 1\n' | as -n32 -o u.o
  $ pek rcD one.a a_member_with_a_long_name.o u.o; sleep 1
  $ pek rcD two.a a_member_with_a_long_name.o u.o; cmp one.a two.a
  $ vyn -s one.a | sed -n 2,4p
  Archive index:
  f in a_member_with_a_long_name.o
  u in u.o
  $ grep -c a_member_with_a_long_name.o/ one.a
  1

Members of 64-bit objects get the 64-bit index.

  $ printf '\t.globl w\nw:\n\tjr $31\n\tnop\n' | as -64 -o w.o
  $ pek rcD wide.a w.o; head -c 15 wide.a | tail -c 7; echo
  /SYM64/
  $ vyn -s wide.a | sed -n 3p
  w in w.o

A thin archive stores the way from its own folder to each member, so it still links after the
whole tree has moved; "." and ".." in the archive's name are not folders of their own.

  $ mkdir -p tree/objs tree/lib; cp a_member_with_a_long_name.o tree/objs/f.o
  $ (cd tree/lib && pek rcT ./libt.a ../objs/f.o && pek t libt.a)
  ../objs/f.o
  $ (cd tree/objs && pek rcT ./near.a f.o && pek t ../objs/../objs/near.a)
  ../objs/../objs/f.o
  $ grep -c '^\.\./objs/f\.o/$' tree/lib/libt.a; grep -c '^f\.o/$' tree/objs/near.a
  1
  1
  $ mv tree moved
  $ printf '\t.globl __start\n__start:\n\tjal f\n\tnop\n' | as -n32 -o main.o
  $ jov main.o moved/lib/libt.a -o p && vyn p | grep -cw f
  1

A thin archive whose member is the archive itself is malformed, not an endless search.

  $ python3 - <<'END'
  > def header(name, size):
  >     return f"{name:<16}{0:<12}{0:<6}{0:<6}{644:<8}{size:<10}`\n".encode()
  > names = b"self.a/\n"
  > archive = b"!<thin>\n" + header("//", len(names)) + names
  > archive += header(f"/0:{len(archive)}", 100)
  > open("self.a", "wb").write(archive)
  > END
  $ pek t self.a
  pek: self.a: Malformed archive
  [1]

So is a member whose name is longer than the member, and an index that counts more entries
than it has room for is no index at all.

  $ python3 - <<'END'
  > import struct
  > def header(name, size):
  >     return f"{name:<16}{0:<12}{0:<6}{0:<6}{644:<8}{size:<10}`\n".encode()
  > open("long.a", "wb").write(b"!<arch>\n" + header("#1/100", 10) + b"abcdefghij")
  > index = struct.pack(">I", 0x10000000) + bytes(8)
  > open("count.a", "wb").write(b"!<arch>\n" + header("/", len(index)) + index)
  > END
  $ pek t long.a
  pek: long.a: Malformed archive
  [1]
  $ vyn -s count.a
  vyn: count.a: File format not recognized
  [1]

The index's names are checked when the archive is opened, whoever opens it: one whose names run
short of its count is refused alike by a listing, which never looks a name up, and by a link.

  $ python3 - <<'END'
  > lines = "".join(f"\t.globl symbol_with_a_long_name_{i}\nsymbol_with_a_long_name_{i}:\n"
  >                 for i in range(300))
  > open("many.s", "w").write(lines + "\tjr $31\n\tnop\n")
  > END
  $ as -n32 many.s -o many.o && pek rcD many.a many.o
  $ printf '\t.globl __start\n__start:\tjal symbol_with_a_long_name_299\n\tnop\n' | as -n32 -o start.o
  $ jov start.o many.a -o linked && vyn linked | grep _299
  100000a0 T symbol_with_a_long_name_299
  $ python3 - <<'END'
  > data = bytearray(open("many.a", "rb").read())
  > size, count = int(data[56:66]), int.from_bytes(data[68:72], "big")
  > ends = [at for at in range(72 + 4 * count, 68 + size) if data[at] == 0]
  > for at in ends[-4:-1]:
  >     data[at] = ord("x")
  > open("joined.a", "wb").write(data)
  > END
  $ pek t joined.a
  pek: joined.a: File format not recognized
  [1]
  $ vyn -s joined.a
  vyn: joined.a: File format not recognized
  [1]
  $ jov start.o joined.a -o linked 2>&1 | head -1
  jov:joined.a: file format not recognized; treating as linker script

A long name's offset is read with its sign: one before the table's start is malformed for every
reader, not the table's first name, as is one past its end, and "+" counts from the start.

  $ python3 - <<'END'
  > def header(name, size):
  >     return f"{name:<16}{0:<12}{0:<6}{0:<6}{644:<8}{size:<10}`\n".encode()
  > names = b"first_long_member_name.o/\nsecond_long_member_names.o/\n"
  > body = open("u.o", "rb").read()
  > for stem, offset in [("before", "/-26"), ("past", "/999999999999999"), ("second", "/+26")]:
  >     archive = b"!<arch>\n" + header("//", len(names)) + names + header(offset, len(body)) + body
  >     open(f"{stem}.a", "wb").write(archive)
  > END
  $ pek t second.a
  second_long_member_names.o
  $ for stem in before past; do pek t $stem.a; pek x $stem.a; vyn $stem.a; done
  pek: before.a: Malformed archive
  pek: before.a: Malformed archive
  vyn: before.a: Malformed archive
  pek: past.a: Malformed archive
  pek: past.a: Malformed archive
  vyn: past.a: Malformed archive
  [1]
  $ jov -r start.o before.a -o linked
  before.a: could not read symbols: Malformed archive
  [1]
  $ ls first_long_member_name.o
  ls: cannot access 'first_long_member_name.o': No such file or directory
  [2]

A size is read from its digits after any blanks, and a field that does not start with digits is
a size of nothing, whether the members are opened or only listed.

  $ python3 - <<'END'
  > def header(name, size):
  >     return f"{name:<16}{0:<12}{0:<6}{0:<6}{644:<8}{size:>10}`\n".encode()
  > archive = b"!<arch>\n" + header("m/", "10  ") + b"0123456789" + header("n/", "+4x") + b"abcd"
  > open("sizes.a", "wb").write(archive)
  > END
  $ pek tv sizes.a | cut -c1-20
  rw-r--r-- 0/0     10
  rw-r--r-- 0/0      0
  $ pek p sizes.a n; echo
  
  $ pek p sizes.a m; echo
  0123456789

The library keeps ten files open at most, and opens again those it closed, so a link may take
far more inputs than descriptors allow.

  $ for i in $(seq 300); do printf '\t.data\n\t.globl s%d\ns%d:\t.word %d\n' $i $i $i > x$i.s; done
  $ for i in $(seq 300); do as -n32 x$i.s -o x$i.o || break; done
  $ pek rc many.a $(seq -f x%g.o 150 300)
  $ (ulimit -n 24; jov -e 0 $(seq -f x%g.o 149) --whole-archive many.a -o big) && vyn big | grep -c ' D s'
  300
