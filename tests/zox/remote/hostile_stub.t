A stub that misbehaves on purpose, between the debugger and the scripted stub. Whatever it does,
each wait is bounded by the remote time-out, a lost line is an ordinary error, and the session
goes on.

  $ hostile() {
  >   timeout -k 5 120 zox -nx -batch -ex 'set remotetimeout 1' \
  >     -ex "target remote | python3 $SUPPORT/hostile_stub.py $1" "${@:2}" 2>&1
  >   echo "status $?"
  > }

A reply that never comes, or comes after every try, is given up on; one that comes late is
skipped when it arrives in place of an acknowledgement, and the next reads are right.

  $ hostile '--on m=late:4 -- --memory 80010000=11223344' -ex 'x/x 0x80010000' -ex 'print/x $pc'
  Ignoring packet error, continuing...
  0x80010020 in ?? ()
  0x80010000:\t0x11223344 (esc)
  $1 = 0x80010020
  status 0

A frame cut off by the line closing loses the connection, not the session.

  $ hostile '--on g=cut' -ex 'info registers pc' -ex 'print 7'
  Remote connection closed
  The program has no registers now.
  $1 = 7
  status 0

The same at connection, while the first frame's unwinder is still reading its code: the frames
go with the connection, and nothing writes to them afterwards.

  $ hostile "--on 'm=cut*'" -ex 'print 7'
  Remote connection closed
  $1 = 7
  status 0

A reply far longer than any packet is refused without holding it, and asked for again.

  $ hostile '--on m=long:3000000' -ex 'x/2x 0x80010000' -ex 'print 7'
  Ignoring packet error, continuing...
  0x80010020 in ?? ()
  0x80010000:\t0x00000000\t0x00000000 (esc)
  $1 = 7
  status 0

A stub that floods console output and never reads the acknowledgements cannot hold the debugger
in a write: it gives up within the time-out and the line is lost.

  $ hostile '--on c=flood:5000' -ex continue -ex 'print 7' -ex 'info registers pc' > out
  $ grep -o 'putpkt: write failed: .*' out; tail -3 out
  putpkt: write failed: Connection timed out.
  $1 = 7
  The program has no registers now.
  status 0

Bogus File-I/O requests are each answered with one reply: a negative count or length is EIO
(5), a huge one neither allocates nor reads past the target's memory, a name whose length is
absurd is too long (91), a name without its NUL ends where its length says, and an unknown call
is ENOSYS (88).

  $ requests='Fwrite,1,80010000,-5 Fread,0,80010000,7fffffffffffffff Fopen,80010000/ffffffffffff,0,0
  >   Fopen,80010000/4,201,1a4 Fwrite,1,80010000,ffffffffffffffff Fbogus,1'
  $ hostile "-- --memory 80010000=41414141 --log log $(printf ' --fileio %s' $requests)" \
  >   -ex continue < /dev/null
  0x80010020 in ?? ()
  
  Program exited normally.
  status 0
  $ grep -a '^F' log; ls
  F-1,5
  F0
  F-1,5b
  F3
  F-1,5
  F-1,58
  AAAA
  log
  out

A stub that never answers a resume holds the debugger only until it is asked to end, and the
program is killed on the way out.

  $ timeout --foreground -k 5 60 zox -nx -batch \
  >   -ex "target remote | python3 $SUPPORT/hostile_stub.py --on c=none -- --log log2" \
  >   -ex continue > out 2>&1 &
  $ until grep -qx c log2 2> /dev/null; do sleep 0.1; done; kill -TERM $!; wait $!
  $ cat out; tail -1 log2
  0x80010020 in ?? ()
  k
