A stub that traces while disconnected is asked at connection whether a run is going, and the
tracepoints and variables it holds become the debugger's.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ zox -nx -batch -ex 'file prog' -ex "target remote | python3 $SUPPORT/scripted_stub.py --disconnected" \
  >   -ex 'info tracepoints' -ex 'info tvariables' 2>&1 | grep -v -e '^_start' -e '^13'
  Trace is already running on the target.
  Created trace state variable $counter for target's variable 1.
  Tracepoint 1 at 0x80010100: file prog.c, line 1.
  Created tracepoint 1 for target's tracepoint 1 at 0x80010100.
  Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   0x80010100 in main at prog.c:1
  Name\t\t  Initial\tCurrent (esc)
  $counter          5             1

A stub that hands out definitions without end is cut off, and the session goes on.

  $ zox -nx -batch -ex 'file prog' \
  >   -ex "target remote | python3 $SUPPORT/scripted_stub.py --disconnected --answer qTsP=T2:80010100:E:0:0" \
  >   -ex 'print 7' 2>&1 | grep -e '^Created tracepoint' -e '^\$'
  Created tracepoint 1 for target's tracepoint 2 at 0x80010100.
  $1 = 7
