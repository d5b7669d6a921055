A listing shows each member by the name its header gives, from the name table or from the bytes
after the header alike, and reads every header before it shows one: an archive with a damaged
header further on shows nothing and fails, by `t` and by a script's DIRECTORY.

  $ python3 - <<'END'
  > def header(name, size):
  >     return f"{name:<16}{0:<12}{0:<6}{0:<6}{644:<8}{size:<10}`\n".encode()
  > names = b"a_member_with_a_long_name.o/\n"
  > whole = b"!<arch>\n" + header("//", len(names)) + names + b"\n"
  > whole += header("/0", 4) + b"long" + header("#1/6", 8) + b"inline" + b"in"
  > whole += header("short.o/", 4) + b"shrt"
  > open("whole.a", "wb").write(whole)
  > open("cut.a", "wb").write(whole[:-2])
  > open("damaged.a", "wb").write(whole[:-6] + b"`X" + whole[-4:])
  > END
  $ pek t whole.a
  a_member_with_a_long_name.o
  inline
  short.o
  $ printf 'VERBOSE\nDIRECTORY cut.a\nDIRECTORY cut.a (inline short.o absent)\n' | pek -M
  rw-r--r-- 0/0      4 Jan  1 00:00 1970 a_member_with_a_long_name.o
  rw-r--r-- 0/0      2 Jan  1 00:00 1970 inline
  rw-r--r-- 0/0      4 Jan  1 00:00 1970 short.o
  pek: warning: cut.a(short.o): File truncated
  No entry absent in archive.
  rw-r--r-- 0/0      4 Jan  1 00:00 1970 short.o
  pek: warning: cut.a(short.o): File truncated
  rw-r--r-- 0/0      2 Jan  1 00:00 1970 inline
  $ pek tv damaged.a
  pek: damaged.a: Malformed archive
  [1]
  $ printf 'DIRECTORY damaged.a\n' | pek -M
  pek: damaged.a: Malformed archive
  [1]

A reference into the name table is read alike by a listing, which reads only the headers, and by
extraction, which opens the members: written plainly, with blanks or a sign before the digits,
with leading zeros or with something after them. One that is negative or past the table is
refused by both.

  $ python3 - <<'END'
  > def header(name, size):
  >     return f"{name:<16}{0:<12}{0:<6}{0:<6}{644:<8}{size:<10}`\n".encode()
  > names = b"first_long_name.o/\nsecond_long_name.o/\n\n"
  > start = b"!<arch>\n" + header("//", len(names)) + names
  > good = ["/19", "/ 19", "/+19", "/0019", "/19x", "/0", "/000000000000019"]
  > whole = start + b"".join(header(f, 2) + b"%02d" % i for i, f in enumerate(good))
  > open("spellings.a", "wb").write(whole)
  > for i, bad in enumerate(["/-1", "/40", "/99999999999999"]):
  >     open(f"bad{i}.a", "wb").write(start + header(bad, 2) + b"xx")
  > END
  $ pek t spellings.a
  second_long_name.o
  second_long_name.o
  second_long_name.o
  second_long_name.o
  second_long_name.o
  first_long_name.o
  second_long_name.o
  $ mkdir out && (cd out && pek xv ../spellings.a && cat first_long_name.o second_long_name.o && echo)
  x - second_long_name.o
  x - second_long_name.o
  x - second_long_name.o
  x - second_long_name.o
  x - second_long_name.o
  x - first_long_name.o
  x - second_long_name.o
  0506
  $ for f in bad0 bad1 bad2; do pek t $f.a; pek x $f.a; done
  pek: bad0.a: Malformed archive
  pek: bad0.a: Malformed archive
  pek: bad1.a: Malformed archive
  pek: bad1.a: Malformed archive
  pek: bad2.a: Malformed archive
  pek: bad2.a: Malformed archive
  [1]
