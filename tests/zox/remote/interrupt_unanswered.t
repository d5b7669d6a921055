A stub that does not answer the interrupt leaves the debugger waiting; a second interrupt asks
whether to give up. Here the stub is frozen once the program runs, so that it answers nothing; the
answer to the question, from a pipe, is yes.

  $ cat > spin.c <<'END'
  > volatile unsigned count;
  > int main(void) {
  >   for (;;) ++count;
  > }
  > END
  $ yrc -g -T sim.lds spin.c -o spin
  $ cat > freeze.py <<'END'
  > import os, select, signal, subprocess, sys, time
  > zox = subprocess.Popen(['zox', '-nx', 'spin'], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
  >                        stderr=subprocess.STDOUT,
  >                        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
  > seen = b''
  > stub = None
  > def wait_for(text):
  >     global seen
  >     while text not in seen:
  >         data = select.select([zox.stdout], [], [], 20)[0] and os.read(zox.stdout.fileno(), 4096)
  >         if not data:
  >             if stub: os.kill(stub, signal.SIGKILL)
  >             zox.kill()
  >             sys.exit('no ' + text.decode())
  >         seen += data
  > def send(line):
  >     zox.stdin.write(line.encode() + b'\n')
  >     zox.stdin.flush()
  > send("target remote | sh -c 'echo $$ > stub.pid; exec stub spin'")
  > send('continue')
  > wait_for(b'Continuing.\n')
  > stub = int(open('stub.pid').read())
  > os.kill(stub, signal.SIGSTOP)
  > os.kill(zox.pid, signal.SIGINT)
  > time.sleep(0.2)
  > os.kill(zox.pid, signal.SIGINT)
  > wait_for(b'Give up (and stop debugging it)? ')
  > send('info program')
  > zox.stdin.close()
  > seen += zox.stdout.read()
  > zox.wait()
  > os.kill(stub, signal.SIGKILL)
  > sys.stdout.write(seen.decode())
  > END
  $ python3 freeze.py | sed -n '/^(zox) Continuing/,$p'
  (zox) Continuing.
  Interrupted while waiting for the program.
  Give up (and stop debugging it)? (y or n) [answered Y; input not from terminal]
  Quit
  (zox) The program being debugged is not being run.
  (zox) quit
