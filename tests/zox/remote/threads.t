A stub's threads are listed by qfThreadInfo, and each is selected with "Hg" before its registers
are read.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ stub="python3 $SUPPORT/scripted_stub.py --threads 3"
  $ zox -nx -batch -ex 'file prog' -ex "target remote | $stub" -ex 'info threads' \
  >   -ex 'set debug remote 1' -ex 'thread 2' 2>&1 |
  >   grep -oE '^(\[New.*|  [0-9].*\(\)|\* [0-9].*\(\)|\[Switching.*|Sending packet: \$[Hg][^#]*)' | sed '/Switching/q'
  [New Thread 2]
  [New Thread 3]
    3 Thread 3  _start ()
    2 Thread 2  _start ()
  * 1 Thread 1  _start ()
  Sending packet: $Hg2
  Sending packet: $g
  [Switching to thread 2 (Thread 2)]

A stub that offers the threads document is read in pieces until its last one, and each thread
shows the text the document gives it.

  $ zox -nx -batch -ex 'file prog' -ex 'set debug remote 1' \
  >   -ex "target remote | $stub --threads-xml" -ex 'info threads' 2>&1 |
  >   grep -oE '^(Sending packet: \$qXfer[^#]*|  [0-9].*\(\)|\* [0-9].*\(\))'
  Sending packet: $qXfer:threads:read::0,1fb
  Sending packet: $qXfer:threads:read::28,1fb
  Sending packet: $qXfer:threads:read::50,1fb
  Sending packet: $qXfer:threads:read::78,1fb
    3 Thread 3 (idle)  _start ()
    2 Thread 2 (busy)  _start ()
  * 1 Thread 1 (idle)  _start ()

In non-stop mode the stub reports its stops in a "%Stop" notification, and the debugger drains
the rest with "vStopped" until the stub says "OK".

  $ zox -nx -batch -ex 'file prog' -ex 'set non-stop on' -ex 'set debug remote 1' \
  >   -ex "target remote | $stub --non-stop" 2>&1 |
  >   grep -oE '^(Sending packet: \$(QNonStop|\?|vStopped|qC)[^#]*|Packet received: (T|OK|QC).*|  Notification received: .*)'
  Sending packet: $QNonStop:1
  Packet received: OK
  Packet received: OK
    Notification received: Stop:T05thread:1;
  Sending packet: $vStopped
  Packet received: OK
  Sending packet: $?
  Packet received: T05thread:1;
  Sending packet: $vStopped
  Packet received: T05thread:2;
  Sending packet: $vStopped
  Packet received: T05thread:3;
  Sending packet: $vStopped
  Packet received: OK
  Sending packet: $qC
  Packet received: QC1

A stub that does not know non-stop mode is refused it.

  $ zox -nx -batch -ex 'file prog' -ex 'set non-stop on' -ex "target remote | $stub" -ex 'print 1' 2>&1
  Non-stop mode requested, but remote does not support non-stop
  $1 = 1

A stub that knows neither the thread document nor qThreadExtraInfo is asked for a thread's
details with the oldest query, qP; a reply whose fields do not match what was asked gives none.

  $ details() {
  >   zox -nx -batch -ex 'file prog' -ex "target remote | $stub --refuse qThreadExtraInfo --answer qP=$1" \
  >     -ex 'info threads' 2>err | grep -oE '^\* 1 Thread 1( \([^)]*\))?'
  >   grep -o 'warning: .*' err | sort -u
  > }
  $ details $(printf 'QP%08x%016x%08x%02x%s%08x%02x%s%08x%02x%s%08x%02x%s' 31 1 2 1 1 8 4 idle 4 3 run 16 1 5)
  * 1 Thread 1 ( Name: idle, State: run, Priority: 5)
  $ details $(printf 'QP%08x%016x%08x%02x%s' 2 1 4 3 run)
  * 1 Thread 1
  warning: ERROR RMT: threadinfo tag mismatch.
  $ details $(printf 'QP%08x%016x%08x%02x%s' 31 1 64 1 x)
  * 1 Thread 1
  warning: ERROR RMT: unknown thread info tag.
