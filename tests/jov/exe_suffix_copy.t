The copy that --force-exe-suffix makes is written a block at a time: a 32 MB program is copied in
an address space too small to hold it twice.  A sanitized build cannot run in so small an address
space.

  $ if ! (ulimit -v 80000; jov -v) > /dev/null 2>&1; then exit 80; fi
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\n\t.space 0x2000000, 1\n' > huge.s
  $ as -n32 huge.s -o huge.o
  $ jov -e __start huge.o -o whole --force-exe-suffix && cmp whole whole.exe
  $ (ulimit -v 80000; jov -e __start huge.o -o prog --force-exe-suffix) && cmp prog prog.exe

A device is written in place and stays.

  $ ln -s /dev/null null.exe
  $ jov -e __start huge.o -o null --force-exe-suffix && ls -l null.exe | cut -c1
  l
