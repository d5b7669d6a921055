Code that has run once and is then changed by the debugger, or replaced by loading another
program, runs as it now is. The program exits with 7 after a nop.

  $ python3 -m word_program first 00000000 24040007 03ff000d
  $ python3 -m word_program second 24040009 03ff000d
  $ zox -nx -batch -ex 'file first' -ex 'target sim' -ex load -ex run -ex 'break *0x80020004' \
  >   -ex run -ex 'set {int}0x80020004 = 0x24040003' -ex continue -ex 'delete' \
  >   -ex 'file second' -ex load -ex run 2>&1 | grep -E '^Program|^Breakpoint 1,'
  Program exited with code 07.
  Breakpoint 1, 0x80020004 in start ()
  Program exited with code 03.
  Program exited with code 011.
