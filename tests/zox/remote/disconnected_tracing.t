A stub that traces while disconnected is asked at connection whether a run is going, and the
tracepoints and variables it holds become the debugger's.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex "target remote | python3 $SUPPORT/scripted_stub.py --disconnected" \
  >   -ex 'info tracepoints' -ex 'info tvariables' 2>&1 | grep -v -e '^_start' -e '^13'
  Trace is already running on the target.
  Created trace state variable $counter for target's variable 1.
  Tracepoint 1 at 0x80010100: file prog.c, line 1.
  Want to restore action list
  Created tracepoint 1 for target's tracepoint 1 at 0x80010100.
  Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   0x80010100 in main at prog.c:1
  Name\t\t  Initial\tCurrent (esc)
  $counter          5             1

A stub that never ends an upload with "l", and sends a definition it has sent already instead
(the first again, or one piece over and over), is given up on with an error, not asked for ever.
The connection goes with it; the session goes on. (An action that comes twice, as above, is no
such repeat: an action list may hold the same action twice.)

  $ for answer in 'qTsV=1:5:0:636f756e746572' 'qTsP=T1:ffffffff80010100:E:0:0' \
  >     'qTsP=A1:ffffffff80010100:R01'; do
  >   timeout -k 5 30 zox -nx -batch -ex 'set width 0' -ex 'file prog' \
  >     -ex "target remote | python3 $SUPPORT/scripted_stub.py --disconnected --answer $answer" \
  >     -ex 'info registers pc' -ex 'print 7' 2>&1 | grep -v -e '^_start' -e '^13' -e '^Trace is'
  >   echo "status ${PIPESTATUS[0]}"
  > done
  Target sent definition piece "1:5:0:636f756e746572" again; upload abandoned.
  The program has no registers now.
  $1 = 7
  status 0
  Created trace state variable $counter for target's variable 1.
  Target sent definition piece "T1:ffffffff80010100:E:0:0" again; upload abandoned.
  The program has no registers now.
  $1 = 7
  status 0
  Created trace state variable $counter for target's variable 1.
  Target sent definition piece "A1:ffffffff80010100:R01" again; upload abandoned.
  The program has no registers now.
  $1 = 7
  status 0

One that sends a new definition each time, never the same, is uploaded until the user interrupts,
which ends the upload like any other command. (A shell starts background commands with
interrupts ignored; the debugger gets them back.)

  $ python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL)
  > os.execvp("zox", sys.argv[1:])' zox -nx -batch -ex 'set width 0' -ex 'file prog' \
  >   -ex "target remote | python3 $SUPPORT/hostile_stub.py --on 'qTsV=numbered*' -- --disconnected --log asked" \
  >   -ex 'info registers pc' -ex 'print 7' > out 2>&1 &
  $ debugger=$!
  $ for i in $(seq 300); do grep -qs '^qTsV' asked && break; sleep 0.1; done
  $ sleep 0.5; kill -INT $debugger; timeout 30 tail --pid=$debugger -f /dev/null
  $ kill -KILL $debugger 2>/dev/null; wait $debugger
  $ grep -v -e '^_start' -e '^13' -e '^Trace is' out
  Quit
  The program has no registers now.
  $1 = 7
