A program debugged through the stub on a pipe answers as it does on the simulator itself.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/programs/sum.c sum.c
  $ yrc -g -T sim.lds sum.c -o sum
  $ session() {
  >   zox -nx -batch -ex 'file sum' "$@" -ex 'break add' -ex 'continue' -ex 'bt' -ex 'finish' \
  >     -ex 'continue' -ex 'print a + b' -ex 'delete' -ex 'stepi' -ex 'info registers pc' \
  >     -ex 'continue' -ex 'print $_exitcode' 2>&1
  > }
  $ session -ex 'target sim' -ex load -ex 'break main' -ex run | sed '1,/^Breakpoint 1,/d' > sim.out
  $ session -ex 'target remote | stub sum' -ex 'break main' -ex continue |
  >   sed '1,/^Breakpoint 1,/d' > remote.out
  $ diff sim.out remote.out && grep -E '^(\$|Program exited|Value returned)' remote.out
  Value returned is $1 = 0
  $2 = 1
  Program exited with code 06.
  $3 = 6

The handshake asks for the stub's features, turns acknowledgements off, and asks why it stopped.

  $ zox -nx -batch -ex 'file sum' -ex 'set debug remote 1' -ex 'target remote | stub sum' 2>&1 |
  >   grep -oE '^(Sending packet: \$[^#]*|Packet received: .{0,40})'
  Sending packet: $qSupported
  Packet received: PacketSize=4000;QStartNoAckMode+;Conditi
  Sending packet: $QStartNoAckMode
  Packet received: OK
  Sending packet: $Hg0
  Sending packet: $?
  Sending packet: $Hc-1
  Sending packet: $qC
  Sending packet: $qAttached
  Sending packet: $qOffsets
  Sending packet: $Hg1
  Sending packet: $g
  Sending packet: $g
  Sending packet: $m80010020,4
  Sending packet: $qSymbol::
  Sending packet: $k

Memory written through the stub reads back, in binary packets.

  $ zox -nx -batch -ex 'file sum' -ex 'target remote | stub sum' -ex 'break add' -ex continue \
  >   -ex 'set var total = 0x247d2300' -ex 'print/x total' 2>&1 | tail -1
  $1 = 0x247d2300

A stub that is not there, or that ends at once, is an ordinary error. Whether the debugger meets
the closed line while writing or while reading depends on timing, so both are shown as one.

  $ zox -nx -batch -ex 'target remote | true' -ex 'print 1' 2>&1 |
  >   sed 's/^putpkt: write failed: Broken pipe\.$/Remote connection closed/'
  Remote connection closed
  $1 = 1
  $ zox -nx -batch -ex 'target remote' 2>&1
  To open a remote debug connection, you need to specify what
  serial device is attached to the remote system
  (e.g. /dev/ttyS0, /dev/ttya, COM1, etc.).

A port where nothing listens refuses the connection: the debugger retries until the time limit
passes and then names the refusal, as it does at once without retries.

  $ free=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ zox -nx -batch -ex 'set tcp connect-timeout 1' -ex "target remote :$free" 2>&1 | sed "s/:$free:/:PORT:/"
  :PORT: Connection refused.
  $ zox -nx -batch -ex 'set tcp auto-retry off' -ex "target remote :$free" 2>&1 | sed "s/:$free:/:PORT:/"
  :PORT: Connection refused.

Over TCP the debugger waits until the stub listens.

  $ port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ (sleep 1; exec stub --port $port sum) &
  $ zox -nx -batch -ex 'file sum' -ex "target remote :$port" -ex 'break add' -ex continue \
  >   -ex continue -ex 'print a' -ex 'kill' 2>&1 | grep -E '^(Breakpoint 1,|\$)'
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  Breakpoint 1, add (a=0, b=1) at sum.c:2
  $1 = 0
  $ wait

Loading writes the sections again through the stub.

  $ echo 'int seed = 7; int main(void) { return seed; }' > data.c && yrc -g -T sim.lds data.c -o data
  $ zox -nx -batch -ex 'file data' -ex 'target remote | stub data' -ex 'set var seed = 1' -ex load \
  >   -ex 'print seed' -ex continue 2>&1 | grep -E '^(\$|Program)'
  $1 = 7
  Program exited with code 07.

Loaded sections match the file, by a CRC the stub computes; a changed one does not. The check
needs a file, and a plain remote connection.

  $ zox -nx -batch -ex 'set width 0' -ex 'file data' -ex 'target remote | stub data' -ex load -ex 'compare-sections' \
  >   -ex 'set var seed = 1' -ex 'compare-sections .data' -ex 'compare-sections .bogus' 2>&1 |
  >   grep -E '^(Section|warning|No|the)'
  Section .init, range 0x8001* -- 0x8001*: matched. (glob)
  Section .text, range 0x8001* -- 0x8001*: matched. (glob)
  Section .fini, range 0x8001* -- 0x8001*: matched. (glob)
  Section .rodata, range 0x8001* -- 0x8001*: matched. (glob)
  Section .eh_frame, range 0x8001* -- 0x8001*: matched. (glob)
  Section .data, range 0x8001* -- 0x8001*: matched. (glob)
  Section .data, range 0x8001* -- 0x8001*: MIS-MATCHED! (glob)
  warning: One or more sections of the remote executable does not match
  the loaded file
  No loaded section named '.bogus'.
  $ zox -nx -batch -ex 'set width 0' -ex 'compare-sections' -ex 'file data' -ex 'compare-sections' \
  >   -ex 'target extended-remote | stub data' -ex 'compare-sections' 2>&1 | grep -v -e '^_start' -e '^13'
  command cannot be used without an exec file
  command can only be used with remote target
  command can only be used with remote target

A stub that knows no breakpoint packets gets breakpoint instructions written into memory instead.

  $ session -ex 'target remote | stub --no-breakpoint-packets sum' -ex 'break main' -ex continue |
  >   sed '1,/^Breakpoint 1,/d' > plain.out
  $ diff sim.out plain.out

Any packet can be sent by hand, and its reply is shown as it came.

  $ zox -nx -batch -ex 'set width 0' -ex 'maint packet g' -ex 'file sum' -ex 'target remote | stub sum' \
  >   -ex 'maint packet m80010020,4' -ex 'maint packet qBogus' -ex 'maint packet' 2>&1 | grep -v -e '^_start' -e '^13'
  command can only be used with remote target
  sending: "m80010020,4"
  received: "3c1d8080"
  sending: "qBogus"
  received: ""
  remote-packet command requires packet text as argument

Resuming uses vCont once the stub shows that it knows it, and the stub's one thread is listed by
qfThreadInfo. A stub that knows neither is resumed with c and s, after "Hc" selects all threads,
and its thread list is asked in the oldest form, which it does not answer either; the session
goes on the same.

  $ threads() {
  >   zox -nx -batch -ex 'file sum' -ex 'set debug remote 1' -ex "target remote | stub $1 sum" \
  >     -ex 'break add' -ex continue -ex stepi -ex 'info threads' 2>&1 |
  >     grep -oE '^(Sending packet: \$(vCont|[csH]|q[fsL])[^#]*|\* .*|warning: .*|Breakpoint 1,.*)'
  > }
  $ threads ''
  Sending packet: $Hg0
  Sending packet: $Hc-1
  Sending packet: $Hg1
  Sending packet: $vCont?
  Sending packet: $vCont;c
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  Sending packet: $vCont;s:1
  Sending packet: $qfThreadInfo
  Sending packet: $qsThreadInfo
  * 1 Thread 1  0x80010124 in add (a=0, b=0) at sum.c:2
  $ threads --plain
  Sending packet: $Hg0
  Sending packet: $Hc-1
  Sending packet: $Hg0
  Sending packet: $vCont?
  Sending packet: $Hc0
  Sending packet: $c
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  Sending packet: $Hc0
  Sending packet: $s
  Sending packet: $qfThreadInfo
  Sending packet: $qL1200000000000000000
  warning: RMT ERROR : failed to get remote thread list.
  * 1 Thread <main>  0x80010124 in add (a=0, b=0) at sum.c:2

An extended connection over TCP waits until the stub listens, then runs the program, kills it,
runs it again and attaches to it.

  $ (sleep 1; exec stub --port $port sum) &
  $ zox -nx -batch -ex 'set width 0' -ex 'file sum' -ex 'set debug remote 1' \
  >   -ex "target extended-remote :$port" \
  >   -ex 'break add' -ex run -ex 'print b' -ex kill -ex run -ex continue -ex 'print b' \
  >   -ex 'attach 42000' -ex 'info threads' -ex 'detach' 2>&1 |
  >   grep -oE '^(Sending packet: \$(v[RAK]|[!kD])[^#]*|Breakpoint 1,.*|\$.*|\* .*)'
  Sending packet: $!
  Sending packet: $vKill;a410
  Sending packet: $vRun;
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  $1 = 0
  Sending packet: $vKill;a410
  Sending packet: $vRun;
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  Breakpoint 1, add (a=0, b=1) at sum.c:2
  $2 = 1
  Sending packet: $vKill;a410
  Sending packet: $vAttach;a410
  \* 2 Thread 1  _start \(\) at .*/crti.S:13 (re)
  Sending packet: $D
  $ wait

Without "vRun" the program is started afresh with "R", to which the stub sends no reply.

  $ (sleep 1; exec stub --port $port sum) &
  $ zox -nx -batch -ex 'file sum' -ex 'set remote run-packet off' -ex 'set debug remote 1' \
  >   -ex "target extended-remote :$port" -ex 'break add' -ex run -ex run -ex continue \
  >   -ex 'print b' 2>&1 |
  >   grep -oE 'Sending packet: \$(R|qC)[^#]*|^Breakpoint 1,.*|^\$[0-9]+ = [0-9]+|^Mal.*'
  Sending packet: $qC
  Sending packet: $R0
  Sending packet: $qC
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  Sending packet: $R0
  Sending packet: $qC
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  Breakpoint 1, add (a=0, b=1) at sum.c:2
  $1 = 1
  $ wait

An interrupt stops a program that loops, on the simulator and through a stub, which is sent the
byte 0x03. (A shell starts background commands with interrupts ignored; the debugger gets them
back.)

  $ echo 'volatile int spin; int main(void) { for (;;) spin++; }' > loop.c
  $ yrc -g -T sim.lds loop.c -o loop
  $ interrupt() {
  >   local resume=$1 setup=() command
  >   shift
  >   for command in "$@"; do setup+=(-ex "$command"); done
  >   python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL)
  > os.execvp("zox", sys.argv[1:])' zox -nx -batch -ex 'file loop' "${setup[@]}" \
  >     -ex 'echo resuming\n' -ex "$resume" -ex 'print spin > 0' > out 2>&1 &
  >   until grep -qs '^resuming' out; do sleep 0.1; done
  >   sleep 0.5; kill -INT $!; wait $!
  >   grep -E '^(Program received|\$)' out
  > }
  $ interrupt run 'target sim' load
  Program received signal SIGINT, Interrupt.
  $1 = 1
  $ interrupt continue 'target remote | stub loop'
  Program received signal SIGINT, Interrupt.
  $1 = 1

The stub keeps hardware breakpoints and watched ranges itself: an instruction that would read or
write a watched range stops the program before it runs, and resuming there runs it. The debugger
steps each such access with the ranges lifted: the first pass stores 0 in g, which is no change,
so the next stop is the read of h in the second pass.

  $ cat > w.c <<'END'
  > int g, h;
  > int main(void) {
  >   int i;
  >   for (i = 0; i < 3; i++) g = g + h + i;
  >   return g;
  > }
  > END
  $ yrc -g -T sim.lds w.c -o w
  $ zox -nx -batch -ex 'file w' -ex 'target remote | stub w' -ex 'break main' -ex continue \
  >   -ex 'watch g' -ex 'rwatch h' -ex continue -ex continue -ex delete -ex 'awatch g' -ex continue \
  >   -ex continue 2>&1 | sed '1,/^Breakpoint 1,/d' | grep -v -e '^4	' -e '^$'
  Hardware watchpoint 2: g
  Hardware read watchpoint 3: h
  Hardware read watchpoint 3: h
  Value = 0
  0x80010148 in main () at w.c:4
  Hardware read watchpoint 3: h
  Value = 0
  0x80010148 in main () at w.c:4
  Hardware access (read/write) watchpoint 4: g
  Hardware access (read/write) watchpoint 4: g
  Old value = 0
  New value = 1
  0x80010158 in main () at w.c:4
  Hardware access (read/write) watchpoint 4: g
  Value = 1
  0x80010140 in main () at w.c:4
  $ zox -nx -batch -ex 'file w' -ex 'target remote | stub w' -ex 'hbreak w.c:5' -ex continue \
  >   -ex 'print g' 2>&1 | tail -3
  Breakpoint 1, main () at w.c:5
  5\t  return g; (esc)
  $1 = 3

On a pipe the stub's standard input is the line, which is not the program's: the program's
standard input is at its end, and an interrupt still reaches the stub.

  $ cat > ask.c <<'EOF'
  > #include <stdio.h>
  > #include <unistd.h>
  > int main(void) {
  >   char line[64];
  >   printf("read %d\n", (int)read(0, line, sizeof line));
  >   printf("getchar %d %d\n", getchar(), feof(stdin));
  >   for (;;) {
  >   }
  > }
  > EOF
  $ yrc -g -T sim.lds ask.c -o ask
  $ session() { python3 -c "from terminal import *; $(cat)"; }
  $ session <<'EOF'
  > zox = debugger("ask", "-ex", "target remote | stub ask")
  > zox.command("continue", "Continuing.\n")
  > print(zox.expect("\n"), "|", zox.expect("\n"))
  > zox.send(control("c"))
  > print(zox.expect(PROMPT).split("\n")[1])
  > EOF
  read 0 | getchar -1 1
  Program received signal SIGINT, Interrupt.
