A driver ended by a signal while a pass runs removes the temporary files it has made, as one
that finishes does.  Here the assembler, given by -B, notes the files it sees beside its input
and then ends the driver.

  $ mkdir tmp fake
  $ printf '#!/bin/sh\nls "$TMPDIR" | sed "s/[^.]*/FILE/" > seen\nkill -TERM $PPID\n' > fake/as
  $ chmod +x fake/as
  $ echo 'int x = 1;' > t.c
  $ TMPDIR=$PWD/tmp sh -c 'yrc -Bfake/ -c t.c -o t.o; echo status $? > status' 2> /dev/null
  $ cat seen status
  FILE.s
  status 143
  $ ls tmp t.o
  ls: cannot access 't.o': No such file or directory
  tmp:
  [2]
  $ TMPDIR=$PWD/tmp yrc -c t.c -o t.o && ls tmp
