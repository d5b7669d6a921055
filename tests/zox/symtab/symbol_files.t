"symbol-file" takes file names and "-readnow"; other options, and options alone, are refused.

  $ zox -nx -batch -ex 'symbol-file -readnow' -ex 'symbol-file -x prog' -ex 'symbol-file nosuch' 2>&1
  no symbol file name was specified
  unknown option `-x'
  nosuch: No such file or directory.

A file in a format without symbols, such as S-records, becomes an objfile with none.

  $ printf 'S00600004844521B\nS9030000FC\n' > image.srec
  $ zox -nx -batch -ex 'symbol-file image.srec' -ex 'maintenance print objfiles' -ex 'info sources' 2>&1 \
  >   | sed 's|'"$PWD"'|.|; s/0x[0-9a-f]*/ADDR/g'
  
  Object file ./image.srec:  Objfile at ADDR, quv at ADDR, 0 minsyms
  
  No symbol table is loaded.  Use the "file" command.

Its sections still lie at their addresses, unmoved: asking what is at one of them finds nothing.

  $ printf 'S00600004844521B\nS107000001020304EE\nS9030000FC\n' > data.srec
  $ zox -nx -batch -ex 'symbol-file data.srec' -ex 'info symbol 0x2' -ex 'info line *0x2' 2>&1
  No symbol matches 0x2.
  No line number information available for address 0x2

"add-symbol-file" needs a file and the address of its text; the words after them are options or
section and address pairs.

  $ zox -nx -batch -ex 'add-symbol-file' -ex 'add-symbol-file prog' -ex 'add-symbol-file prog 0x1000 extra' \
  >   -ex 'add-symbol-file nosuch 0x1000 -s .data 0x2000 -s .bss' 2>&1
  add-symbol-file takes a file name and an address
  The address where prog has been loaded is missing
  USAGE: add-symbol-file <filename> <textaddress> [-mapped] [-readnow] [-s <secname> <addr>]*
  add symbol table from file "nosuch" at
  \t.text_addr = 0x1000 (esc)
  \t.data_addr = 0x2000 (esc)
  nosuch: No such file or directory.

Extensions map file names to languages; a new mapping for an extension replaces the old one.

  $ zox -nx -batch -ex 'set extension-language .foo c' -ex 'set extension-language .foo pascal' \
  >   -ex 'set extension-language foo c' -ex 'set extension-language .bar' -ex 'info extensions' 2>&1 \
  >   | grep -v '^	\.[a-zA-Z+]*	- [a-zA-Z+-]*$'
  'foo c': Filename extension must begin with '.'
  '.bar': two arguments required -- filename extension and language
  Filename extensions and the languages they represent:
  
  $ zox -nx -batch -ex 'set extension-language .foo c' -ex 'set extension-language .foo c++' \
  >   -ex 'info extensions' | grep -e '\.c	' -e '\.foo'
  \t.c\t- c (esc)
  \t.foo\t- c++ (esc)

Overlays are switched on by hand; with them off, no section can be mapped.

  $ zox -nx -batch -ex 'overlay map-overlay .ov1' -ex 'overlay manual' -ex 'overlay map-overlay' \
  >   -ex 'overlay map-overlay .ov1' -ex 'overlay list-overlays' -ex 'overlay off' 2>&1
  Overlay debugging not enabled.  Use either the 'overlay auto' or
  the 'overlay manual' command.
  Argument required: name of an overlay section
  No overlay section called .ov1
  No sections are mapped.

Each dump names the table it writes.

  $ zox -nx -batch -ex 'help maintenance print symbols' -ex 'help maintenance print msymbols' \
  >   -ex 'help maintenance print psymbols'
  Print dump of current symbol definitions.
  Entries in the full symbol table are dumped to file OUTFILE.
  If a SOURCE file is specified, dump only that file's symbols.
  Print dump of current minimal symbol definitions.
  Entries in the minimal symbol table are dumped to file OUTFILE.
  If a SOURCE file is specified, dump only that file's minimal symbols.
  Print dump of current partial symbol definitions.
  Entries in the partial symbol table are dumped to file OUTFILE.
  If a SOURCE file is specified, dump only that file's partial symbols.

The dumps need a file to write to; a pattern that does not compile is refused.

  $ zox -nx -batch -ex 'maintenance print symbols' -ex 'maintenance print psymbols' \
  >   -ex 'maintenance print msymbols' -ex 'maintenance print msymbols out nosuch' \
  >   -ex 'maintenance info symtabs \(' -ex 'maintenance cplus first_component A<int>::f(B::c)' \
  >   -ex 'maintenance cplus first_component A>B' -ex 'show demangle-style' 2>&1 | sed "s|$PWD/||"
  Arguments missing: an output file name and an optional symbol file name
  print-psymbols takes an output file name and optional symbol file name
  print-msymbols takes an output file name and optional symbol file name
  nosuch: No such file or directory.
  Unmatched ( or \(
  A<int>
  A>B
  The current C++ demangling style is "auto".

A relocatable object is laid out section after section; "add-symbol-file" places its text, and
each section named with "-s", at the address given.

  $ printf '\t.text\n\t.globl func\nfunc:\n\tnop\n\tnop\n\t.data\n\t.globl var\nvar:\n\t.word 1\n' > lib.s
  $ as -n32 -o lib.o lib.s
  $ msymbols() { zox -nx -batch "$@" -ex 'maintenance print msymbols /dev/stdout' 2>&1 | grep '^\['; }
  $ msymbols -ex 'symbol-file lib.o'
  [ 0] T 0x0 func section .text  
  [ 1] D 0x10 var section .data  
  $ msymbols -ex 'add-symbol-file lib.o 0x1000 -s .data 0x2000'
  [ 0] T 0x1000 func section .text  
  [ 1] D 0x2000 var section .data  
  $ zox -nx -batch -ex 'add-symbol-file lib.o 0x1000 -s .data 0x2000' -ex 'info symbol 0x2000' \
  >   -ex 'info symbol 0x1004' -ex 'info symbol 0x10' 2>&1 | tail -3
  var in section .data
  func + 4 in section .text
  No symbol matches 0x10.
  $ msymbols -ex 'add-symbol-file lib.o 0'
  [ 0] T 0x0 func section .text  
  [ 1] D 0x10 var section .data  
