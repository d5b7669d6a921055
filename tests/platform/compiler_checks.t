The compiler proper is the clang found on PATH.  It is checked for the version whose text this
program was written to read, and what it writes is checked wherever it is read: a unit of
debugging information that does not read as expected stops the compilation at the compiler's
line, since the locations in it could not be judged.

A clang of another version is named, and its text is used where it reads.

  $ real=$(readlink -f "$(command -v clang)")
  $ resources=$(ls -d "$(dirname "$real")"/../lib/clang/*/ | tail -1)
  $ fake() {
  >   rm -rf fake && mkdir -p fake/bin fake/lib/clang && ln -s "$resources" "fake/lib/clang/$1"
  >   printf '#!/bin/sh\nout=\nfor word; do [ "$last" = -o ] && out=$word; last=$word; done\n"%s" "$@" || exit\n[ -z "$out" ] || sed -i "%s" "$out"\n' "$real" "$2" > fake/bin/clang
  >   chmod +x fake/bin/clang
  > }
  $ printf 'int g;\nint twice(int x) { int y = x * 2; g = y; return y + g; }\n' > c.c
  $ fake 15.0.0 ''
  $ PATH=$PWD/fake/bin:$PATH yrc -g -O2 -c c.c && echo compiled
  tovic: warning: the compiler proper is clang 15.0.0, and this program was written for clang 14: what it writes is checked, and refused where it does not read as expected
  compiled

A compiler that words its comments otherwise, names in one another attribute than its code, lays
out a unit otherwise or drops a byte of a location is refused at the line where reading stopped,
and leaves no object.

  $ for damage in 's/# Abbrev \[/# Entry [/' 's/# Loc expr size/# Location size/' \
  >               's/^\(\t.2byte\t\)3\(.*DWARF version\)/\14\2/' \
  >               '/^\t.byte\t5 *# DW_AT_location/{n;d}' \
  >               's/^\(\t.byte\t\)4\(.*Address Size\)/\12\2/' 's/# DW_AT_frame_base/# DW_AT_frame/'; do
  >   fake 14.0.6 "$damage" && rm -f c.o
  >   PATH=$PWD/fake/bin:$PATH yrc -g -O2 -c c.c -o c.o; echo "status $?"; if [ -e c.o ]; then echo written; fi
  > done
  tovic: error: c.c: the compiler's debugging information cannot be read at ".byte 1 # Entry [1] 0xb:0x69 DW_TAG_compile_unit": the unit's first entry does not have the comment "Abbrev [N] 0xOFFSET"
  status 1
  tovic: error: c.c: the compiler's debugging information cannot be read at ".2byte 1 # Location size": a location list entry's size is not a ".2byte N # Loc expr size"
  status 1
  tovic: error: c.c: the compiler's debugging information cannot be read at ".2byte 4 # DWARF version number": a unit of DWARF version 4, where the rewrite reads versions 2 and 3
  status 1
  tovic: error: c.c: the compiler's debugging information cannot be read at ".byte 3 # Abbrev [3] 0x38:0x7 DW_TAG_base_type": this entry lies at 0x37 of its unit, not at 0x38 as its comment says
  status 1
  tovic: error: c.c: the compiler's debugging information cannot be read at ".byte 2 # Address Size (in bytes)": the unit's address size is neither 4 nor 8
  status 1
  tovic: error: c.c: the compiler's debugging information cannot be read at ".byte 64 # DW_AT_frame": the comment does not name the attribute that this code is
  status 1
