In non-stop mode, with "set target-async on", each thread of a stub that knows the mode stops and
runs on its own, in the background. The stub here has two threads; the first, once resumed, runs
until it is stopped, the second stops again at once.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ stub="python3 $SUPPORT/scripted_stub.py --threads 2 --non-stop --busy 1"
  $ nonstop() {
  >   zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'set non-stop on' -ex 'set target-async on' \
  >     -ex "target remote | $stub" "$@" 2>&1 | sed -E 's| at /.*/crti.S:| at crti.S:|'
  > }

The connection takes the process over by stopping its first thread, quietly, before it asks the
stub for the stops it holds. Those are reported as events, each as a stop that the connection
asked for, not as a trap.

  $ nonstop -ex 'info threads' | tee async
  [New Thread 1]
  [New Thread 2]
  
  [Thread 1] #1 stopped.
  _start () at crti.S:13
  13\t\tlui\t$sp, 0x8080 (esc)
  
  [Thread 2] #2 stopped.
  _start () at crti.S:13
  13\t\tlui\t$sp, 0x8080 (esc)
    2 Thread 2  _start () at crti.S:13
  * 1 Thread 1  _start () at crti.S:13

Without "set target-async on" the connection waits for every stop itself, and reports the same.

  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'set non-stop on' -ex "target remote | $stub" \
  >   -ex 'info threads' 2>&1 | sed -E 's| at /.*/crti.S:| at crti.S:|' | cmp - async

A stop that the stub notified just before it answers "?" is out of date: the answer starts the
report of every stop afresh, so it is the answer that waits for "vStopped", and the stale
notification is dropped. Each thread is still reported once.

  $ late="$stub --late-notice"
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'set non-stop on' -ex 'set debug remote 1' \
  >   -ex "target remote | $late" 2>&1 | sed -n '/^Sending packet: \$?#/,/^Packet received: OK/p' |
  >   grep -oE '^(Sending packet: [^#]*|  Notification received: .*|Packet received: .*)'
  Sending packet: $?
    Notification received: Stop:T05thread:2;
  Packet received: T05thread:1;
  Sending packet: $vStopped
  Packet received: T05thread:2;
  Sending packet: $vStopped
  Packet received: OK
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'set non-stop on' -ex "target remote | $late" \
  >   -ex 'info threads' 2>&1 | sed -E 's| at /.*/crti.S:| at crti.S:|' | cmp - async

"continue &" resumes the selected thread alone, and "info threads" shows each thread as it is. The
registers of a running thread are refused. "interrupt" asks the stub to stop the thread with
"vCont;t"; the stub says "OK" and then notifies the stop. The next exchange reads the
notification; once it is over, the event loop drains the stub's stops with "vStopped" until "OK"
and reports them.

  $ nonstop -ex 'continue &' -ex 'info threads' -ex 'print $pc' -ex 'set debug remote 1' \
  >   -ex interrupt -ex 'thread 2' -ex 'set debug remote 0' -ex 'info threads' > log
  $ grep -vE '^(Sending|Packet|  Notification|Ack|remote_stop)' log | sed -n '/^ *2 Thread/,$p'
    2 Thread 2  _start () at crti.S:13
  * 1 Thread 1  (running)
  Target is executing.
  [Switching to thread 2 (Thread 2)]
  #0  _start () at crti.S:13
  13\t\tlui\t$sp, 0x8080 (esc)
  
  [Thread 1] #1 stopped.
  _start () at crti.S:13
  13\t\tlui\t$sp, 0x8080 (esc)
  * 2 Thread 2  _start () at crti.S:13
    1 Thread 1  _start () at crti.S:13
  $ grep -oE '(remote_stop called|Sending packet: \$(vCont|T[0-9]|vStopped)[^#]*|Packet received: OK|Notification received: [^ ]*)' log
  remote_stop called
  Sending packet: $vCont;t:1
  Packet received: OK
  Sending packet: $T2
  Notification received: Stop:T00thread:1;
  Packet received: OK
  Sending packet: $T2
  Packet received: OK
  Sending packet: $T1
  Packet received: OK
  Sending packet: $vStopped
  Packet received: OK

"continue -a &" resumes every stopped thread, newest first, and "interrupt -a" stops all that run
with one "vCont;t". The stop of the second thread is notified during the resume of the first, and
reported before the next command, as a trap: nobody asked for it.

  $ nonstop -ex 'set debug remote 1' -ex 'continue -a &' -ex 'interrupt -a' -ex 'thread 2' \
  >   -ex 'set debug remote 0' -ex 'info threads' > log
  $ grep -oE '(remote_stop called|Sending packet: \$(vCont|vStopped)[^#]*|Packet received: OK|Notification received: [^ ]*)' log
  Sending packet: $vCont;c:2
  Packet received: OK
  Notification received: Stop:T05thread:2;
  Sending packet: $vCont;c:1
  Packet received: OK
  Sending packet: $vStopped
  Packet received: OK
  remote_stop called
  Sending packet: $vCont;t
  Packet received: OK
  Notification received: Stop:T00thread:1;
  Packet received: OK
  Packet received: OK
  Packet received: OK
  Sending packet: $vStopped
  Packet received: OK
  $ grep -E '^(\[Thread|Program|[ *] [0-9])' log
  [Thread 1] #1 stopped.
  [Thread 2] #2 stopped.
  Program received signal SIGTRAP, Trace/breakpoint trap.
  [Thread 1] #1 stopped.
  * 2 Thread 2  _start () at crti.S:13
    1 Thread 1  _start () at crti.S:13

A foreground "continue -a" resumes every stopped thread, and each stop is reported.

  $ stub="python3 $SUPPORT/scripted_stub.py --threads 3 --non-stop"
  $ nonstop -ex 'thread 2' -ex 'continue -a' -ex 'info threads' | sed -n '/^#0/,$p' | grep -v '^13'
  #0  _start () at crti.S:13
  
  Program received signal SIGTRAP, Trace/breakpoint trap.
  _start () at crti.S:13
  
  Program received signal SIGTRAP, Trace/breakpoint trap.
  _start () at crti.S:13
  
  Program received signal SIGTRAP, Trace/breakpoint trap.
  _start () at crti.S:13
    3 Thread 3  _start () at crti.S:13
  * 2 Thread 2  _start () at crti.S:13
    1 Thread 1  _start () at crti.S:13

At the terminal the prompt comes back at once after "continue &", and a stop that the stub
notifies between two commands is reported when it comes. A foreground "continue -a" waits for the
selected thread: the other one's stop is reported and the command goes on until the interrupt key
stops the selected thread; the line typed meanwhile runs only then.

  $ session() { python3 -c "from terminal import *; import os; $(cat)"; }
  $ session <<'END'
  > zox = debugger('prog')
  > zox.command('set non-stop on')
  > zox.command('set target-async on')
  > zox.command('target remote | python3 %s/scripted_stub.py --threads 2 --non-stop --busy 1' % os.environ['SUPPORT'])
  > zox.expect('#2 stopped.\n')
  > zox.expect('0x8080\n')
  > print(zox.command('thread 2').split('\n')[0])
  > print(zox.command('continue &'))
  > zox.expect('Program received signal ')
  > print(zox.expect('\n'))
  > zox.expect('0x8080\n')
  > print(zox.command('thread 1').split('\n')[0])
  > zox.send('continue -a\n')
  > zox.expect('Program received signal ')
  > print(zox.expect('\n'))
  > zox.expect('0x8080\n')
  > zox.send('print 1\n')
  > zox.send(control('c'))
  > print(zox.expect(' #1 stopped.'))
  > zox.expect(PROMPT)
  > print(zox.expect(PROMPT).strip())
  > END
  [Switching to thread 2 (Thread 2)]
  Continuing.
  SIGTRAP, Trace/breakpoint trap.
  [Switching to thread 1 (Thread 1)]
  SIGTRAP, Trace/breakpoint trap.
  print 1
  ^C
  [Thread 1]
  print 1
  $1 = 1

A front end drives the same session through the machine interface. Each stop on connecting is
its own "*stopped" record naming the thread; "-exec-continue --thread N" resumes that thread alone
and says so. The third thread ends once resumed: the stub no longer lists it, so the next thread
list drops it, and no current thread is claimed for it. "-exec-interrupt --all" stops the first
thread, whose stop is reported on the next exchange with the stub.

  $ ends="python3 $SUPPORT/scripted_stub.py --threads 3 --non-stop --busy 1 --exits 3"
  $ printf '%s\n' '-zox-set non-stop on' '-zox-set target-async on' "-target-select remote | $ends" \
  >   '-exec-continue --thread 1' '-exec-continue --thread 3' '-thread-info' \
  >   '-exec-interrupt --all' '-thread-select 2' '-thread-info' | zox -q -nx -i=mi prog |
  >   mi-check | sed -E 's/file="[^"]*",fullname="[^"]*",//g' | sed -n '/^\^connected/,$p'
  ^connected
  (zox) 
  *stopped,reason="signal-received",signal-name="0",signal-meaning="Signal 0",frame={addr="0x80010020",func="_start",args=[],line="13"},thread-id="1",stopped-threads=["1"]
  *stopped,reason="signal-received",signal-name="0",signal-meaning="Signal 0",frame={addr="0x80010020",func="_start",args=[],line="13"},thread-id="2",stopped-threads=["2"]
  *stopped,reason="signal-received",signal-name="0",signal-meaning="Signal 0",frame={addr="0x80010020",func="_start",args=[],line="13"},thread-id="3",stopped-threads=["3"]
  ^running
  *running,thread-id="1"
  (zox) 
  ^running
  *running,thread-id="3"
  (zox) 
  =thread-exited,id="3",group-id="42000"
  ^done,threads=[{id="2",target-id="Thread 2",frame={level="0",addr="0x80010020",func="_start",args=[],line="13"},state="stopped"},{id="1",target-id="Thread 1",state="running"}]
  (zox) 
  ^done
  (zox) 
  ^done,new-thread-id="2",frame={level="0",addr="0x80010020",func="_start",args=[],line="13"}
  (zox) 
  *stopped,reason="signal-received",signal-name="0",signal-meaning="Signal 0",frame={addr="0x80010020",func="_start",args=[],line="13"},thread-id="1",stopped-threads=["1"]
  ^done,threads=[{id="2",target-id="Thread 2",frame={level="0",addr="0x80010020",func="_start",args=[],line="13"},state="stopped"},{id="1",target-id="Thread 1",frame={level="0",addr="0x80010020",func="_start",args=[],line="13"},state="stopped"}],current-thread-id="2"
  (zox) 
  =thread-exited,id="2",group-id="42000"
  =thread-exited,id="1",group-id="42000"
  =thread-group-exited,id="42000"

All-stop mode over the same stub is as before: the stub is told so, and the one stop reply of the
connection is its first event, taken quietly.

  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'set target-async on' -ex 'set debug remote 1' \
  >   -ex "target remote | $stub" -ex 'info threads' 2>&1 | sed -E 's| at /.*/crti.S:| at crti.S:|' |
  >   grep -oE '^(Sending packet: \$(QNonStop|\?|vStopped)[^#]*|Packet received: [ST].*|  Notification.*|[ *] [0-9] Thread.*)'
  Sending packet: $QNonStop:0
  Sending packet: $?
  Packet received: S05
    3 Thread 3  _start () at crti.S:13
    2 Thread 2  _start () at crti.S:13
  * 1 Thread 1  _start () at crti.S:13
