The stub's options: usage and version, and a port that must be a number from 1 to 65535.

  $ stub --help | head -1
  usage: stub [--port N [--any-user]] [--no-breakpoint-packets] [--plain] PROGRAM
  $ stub --version | head -1
  stub (Kaldrunex) 1.0.0
  $ for port in abc 70000 -5 0; do stub --port $port prog; echo "status $?"; done
  stub: --port needs a port number from 1 to 65535, not 'abc'
  status 2
  stub: --port needs a port number from 1 to 65535, not '70000'
  status 2
  stub: --port needs a port number from 1 to 65535, not '-5'
  status 2
  stub: --port needs a port number from 1 to 65535, not '0'
  status 2
  $ stub --port; echo "status $?"
  stub: --port needs a port number from 1 to 65535
  status 2
  $ stub --verbose prog; echo "status $?"
  stub: unknown option --verbose
  usage: stub [--port N [--any-user]] [--no-breakpoint-packets] [--plain] PROGRAM
  status 2

A program that the debugger detaches from runs on to its end, its output on the stub's own
standard output, and the stub ends with the program's status: at once in plain mode, when the
debugger leaves in extended mode (where an attach would start the program again).

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > count.c <<'END'
  > #include <stdio.h>
  > void tick(int i) { putchar('0' + i); putchar('\n'); }
  > int main(void) { for (int i = 0; i < 3; i++) tick(i); return 7; }
  > END
  $ yrc -g -T sim.lds count.c -o count
  $ port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
  $ for mode in remote extended-remote; do
  >   p=$(port)
  >   (sleep 1; stub --port $p count > out.$mode; echo "stub status $?" >> out.$mode) &
  >   zox -nx -batch -ex 'file count' -ex "target $mode :$p" -ex 'break tick' -ex continue \
  >     -ex continue -ex detach 2>&1 | grep -E '^(Breakpoint 1,|[0-9]$)'
  >   wait
  >   cat out.$mode
  > done
  Breakpoint 1, tick (i=0) at count.c:2
  0
  Breakpoint 1, tick (i=1) at count.c:2
  1
  2
  stub status 7
  Breakpoint 1, tick (i=0) at count.c:2
  0
  Breakpoint 1, tick (i=1) at count.c:2
  1
  2
  stub status 7

A debugger that hangs up with requests unanswered ends the session; the stub is not killed by
the broken line.

  $ python3 - <<'END'
  > import subprocess
  > stub = subprocess.Popen(['stub', 'count'], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
  > stub.stdout.close()
  > for _ in range(200):
  >     try:
  >         stub.stdin.write(b'$g#67')
  >         stub.stdin.flush()
  >     except BrokenPipeError:
  >         break
  > try:
  >     stub.stdin.close()
  > except BrokenPipeError:
  >     pass
  > print('status', stub.wait())
  > END
  status 0
