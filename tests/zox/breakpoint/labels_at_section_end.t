A label near the end of its section takes a breakpoint: the search for the end of its prologue
reads no further than the function, the section and the memory that can be read. The ROM
example's code ends where its data's place in ROM begins, which the file does not map. (The
program starts at the first breakpoint, which therefore does not report; the copy loop's runs
into the second.)

  $ cp $SUPPORT/../../examples/rom/boot.s $SUPPORT/../../examples/rom/rom.lds .
  $ as -n32 -o boot.o boot.s && jov -T rom.lds -o boot boot.o
  $ zox -nx -batch boot -ex 'break __start' -ex 'break copy' -ex 'break count' \
  >   -ex 'target sim' -ex load -ex run -ex continue -ex 'print/x $pc' 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to|$)'
  Breakpoint 1 at 0xbfc00000
  Breakpoint 2 at 0xbfc00018
  Breakpoint 3 at 0xbfc00034
  Breakpoint 2, 0xbfc00018 in __start ()
  Breakpoint 2, 0xbfc00018 in __start ()
  $1 = 0xbfc00018

A function at the very end of a program's code, with no line table, stops after the saves
of its prologue.

  $ printf '\t.set noreorder\n\t.text\n\t.globl main\nmain:\tnop\n\tnop\n\t.globl last\nlast:\taddiu $sp,$sp,-8\n\tsd $31,0($sp)\n\tld $31,0($sp)\n\tjr $31\n\taddiu $sp,$sp,8\n' > end.s
  $ as -n32 -o end.o end.s && jov -e main -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o end end.o
  $ zox -nx -batch end -ex 'break main' -ex 'break last' 2>&1
  Breakpoint 1 at 0x80010000
  Breakpoint 2 at 0x80010010
