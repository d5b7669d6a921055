A stub that does not answer the interrupt leaves the debugger waiting; a second interrupt asks
whether to give up. Here the stub is frozen once the program runs, so that it answers nothing; the
answer to the question, from a pipe, is yes.

  $ cat > spin.c <<'END'
  > #include <stdio.h>
  > volatile unsigned count;
  > int main(void) {
  >   puts("running");
  >   for (;;) ++count;
  > }
  > END
  $ yrc -g -T sim.lds spin.c -o spin

The interrupts are sent until the question comes, since two that come close together may reach the
debugger as one.

  $ cat > freeze.py <<'END'
  > import os, select, signal, subprocess, sys, time
  > zox = subprocess.Popen(['zox', '-nx', 'spin'], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
  >                        stderr=subprocess.STDOUT,
  >                        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
  > seen = b''
  > stub = None
  > def seen_in_time(text, seconds):
  >     global seen
  >     end = time.time() + seconds
  >     while text not in seen:
  >         ready = select.select([zox.stdout], [], [], max(0, end - time.time()))[0]
  >         data = ready and os.read(zox.stdout.fileno(), 4096)
  >         if not data: return False
  >         seen += data
  >     return True
  > def wait_for(text):
  >     if seen_in_time(text, 30): return
  >     if stub: os.kill(stub, signal.SIGKILL)
  >     zox.kill()
  >     sys.exit('no ' + text.decode())
  > def send(line):
  >     zox.stdin.write(line.encode() + b'\n')
  >     zox.stdin.flush()
  > send("target remote | sh -c 'echo $$ > stub.pid; exec stub spin'")
  > send('continue')
  > wait_for(b'running\n')
  > stub = int(open('stub.pid').read())
  > os.kill(stub, signal.SIGSTOP)
  > question = b'Give up (and stop debugging it)? '
  > for _ in range(40):
  >     os.kill(zox.pid, signal.SIGINT)
  >     if seen_in_time(question, 0.5): break
  > wait_for(question)
  > send('info program')
  > zox.stdin.close()
  > seen += zox.stdout.read()
  > zox.wait()
  > os.kill(stub, signal.SIGKILL)
  > sys.stdout.write(seen.decode())
  > END
  $ python3 freeze.py | sed -n '/^(zox) Continuing/,$p'
  (zox) Continuing.
  running
  Interrupted while waiting for the program.
  Give up (and stop debugging it)? (y or n) [answered Y; input not from terminal]
  Quit
  (zox) The program being debugged is not being run.
  (zox) quit
