An archive written without an index cannot be linked from until sorvit adds one; the members
stay as they were.

  $ printf '.text\n.globl helper\nhelper: jr $31\nnop\n' | as -mabi=n32 -o helper.o
  $ printf '.text\n.globl __start\n__start: jal helper\nnop\n' | as -mabi=n32 -o main.o
  $ pek rcS libh.a helper.o main.o
  $ vyn -s libh.a | grep -c 'Archive index'
  0
  [1]
  $ jov -o prog main.o -L. -lh 2>&1 | grep -o 'Archive has no index.*'
  Archive has no index; run sorvit to add one
  $ sorvit -t libh.a
  sorvit: libh.a: no archive map to update
  [1]
  $ pek p libh.a > before; sorvit libh.a; pek p libh.a | cmp - before
  $ vyn -s libh.a | head -4
  
  Archive index:
  helper in helper.o
  __start in main.o
  $ jov -o prog main.o -L. -lh; vyn prog | grep helper
  * T helper (glob)

sorvit -t on an archive with an index leaves it alone; pek ts and pek s rebuild the index and
list nothing; d of the index's name drops it only together with a member.

  $ cp libh.a copy.a; sorvit -t libh.a; cmp libh.a copy.a
  $ pek ts libh.a; pek s libh.a
  $ pek d libh.a __.SYMDEF; vyn -s libh.a | grep -c 'Archive index'
  1
  $ pek d libh.a __.SYMDEF main.o; vyn -s libh.a | grep -c 'Archive index'
  0
  [1]

Each archive is tried; one that is missing makes the status 1, and so does "-t" after a name.

  $ sorvit copy.a missing.a libh.a
  sorvit: 'missing.a': No such file
  [1]
  $ sorvit copy.a -t
  sorvit: '-t': No such file
  [1]
  $ sorvit 2>&1 | head -1; sorvit --help | head -1; sorvit --verbose | head -1
  Usage: sorvit [options] archive
  Usage: sorvit [options] archive
  KRO sorvit * (glob)
