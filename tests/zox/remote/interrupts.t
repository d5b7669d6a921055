An interrupt stops the running program once, however many arrive together: the next resume runs
on until the program meets a breakpoint, and a step after it is a step. The debugger reads its
commands one at a time; the line "interrupt N" waits until the program says that it spins (which it
does only once it runs in its loop), sends the debugger N interrupts at once, and waits for the
stop to be reported. Where a later interrupt finds the debugger
in control, it may quit what the debugger is printing, but never a command yet to come.

  $ cat > spin.c <<'END'
  > #include <stdio.h>
  > volatile unsigned count, every = 100000;
  > void mark(void) { puts("spinning"); }
  > void spin(void) {
  >   for (;;)
  >     if (++count % every == 0) mark();
  > }
  > int main(void) {
  >   spin();
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds spin.c -o spin
  $ cat > interrupt.py <<'END'
  > import os, signal, subprocess, sys
  > zox = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
  >                        stderr=subprocess.STDOUT,
  >                        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
  > seen = b''
  > start = 0
  > def wait_for(text, start=0):
  >     global seen
  >     while text not in seen[start:]:
  >         data = os.read(zox.stdout.fileno(), 4096)
  >         if not data: sys.exit('no ' + text.decode())
  >         seen += data
  > for line in sys.stdin:
  >     if line.startswith('interrupt '):
  >         wait_for(b'spinning\n', start)
  >         start = len(seen)
  >         for _ in range(int(line.split()[1])): os.kill(zox.pid, signal.SIGINT)
  >         wait_for(b'Program received signal SIGINT', start)
  >         start = len(seen)
  >         continue
  >     zox.stdin.write(line.encode())
  >     zox.stdin.flush()
  > zox.stdin.close()
  > seen += zox.stdout.read()
  > zox.wait()
  > sys.stdout.write(seen.decode())
  > END
  $ session() {
  >   local count=$1
  >   shift
  >   printf '%s\n' "$@" "interrupt $count" 'break mark' continue stepi 'info program' |
  >     python3 interrupt.py zox -nx spin 2>&1 | grep -oE '^(Program received signal SIGINT|Program exited.*|Breakpoint [0-9]+, [a-z]+|It stopped .*|The program being debugged was signaled.*)'
  > }

One, two and three interrupts during "continue" on the simulator:

  $ for count in 1 2 3; do session $count 'target sim' load 'break main' run continue; done
  Breakpoint 1, main
  Program received signal SIGINT
  Breakpoint 2, mark
  It stopped after being stepped.
  Breakpoint 1, main
  Program received signal SIGINT
  Breakpoint 2, mark
  It stopped after being stepped.
  Breakpoint 1, main
  Program received signal SIGINT
  Breakpoint 2, mark
  It stopped after being stepped.

Two interrupts during "next" over a call that never returns, "until" and "finish" in a function
that never returns, and a call made by the debugger:

  $ session 2 'target sim' load 'break main' run next
  Breakpoint 1, main
  Program received signal SIGINT
  Breakpoint 2, mark
  It stopped after being stepped.
  $ session 2 'target sim' load 'break 6' run delete 'until 10'
  Breakpoint 1, spin
  Program received signal SIGINT
  Breakpoint 2, mark
  It stopped after being stepped.
  $ session 2 'target sim' load 'break spin' run finish
  Breakpoint 1, spin
  Program received signal SIGINT
  Breakpoint 2, mark
  It stopped after being stepped.
  $ session 2 'target sim' load 'break main' run 'print spin()'
  Breakpoint 1, main
  Program received signal SIGINT
  The program being debugged was signaled while in a function called from ZOX.
  Breakpoint 2, mark
  It stopped after being stepped.

Through a stub (where a second interrupt before the stub answers asks whether to give up), whose
program runs more slowly and so says more often that it spins:

  $ session 1 'target remote | stub spin' 'break main' continue 'set var every = 1000' continue
  Breakpoint 1, main
  Program received signal SIGINT
  Breakpoint 2, mark
  It stopped after being stepped.
