Where the output is written in place, over a file much larger than the link needs memory for, the
link still succeeds within a memory limit that it needs without that file. A sanitized build
cannot run in so small an address space.

  $ if ! (ulimit -v 60000; jov -v) > /dev/null 2>&1; then exit 80; fi
  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ mkdir sealed && cp a.o sealed && truncate -s 64M sealed/out
  $ chattr +i sealed 2>/dev/null || exit 80
  $ (ulimit -v 60000; cd sealed && exec jov a.o -o out); echo "status $?"
  status 0
  $ entry sealed/out
  0x10000090
  $ chattr -i sealed
