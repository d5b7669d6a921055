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
