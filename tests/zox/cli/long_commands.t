A range of breakpoint numbers costs what the numbers given so far cost, whatever it spans: the
part of a range beyond the last number given names no breakpoint and is reported in one line,
from the last number walked when that one is missing too. A range cannot start below the user's
numbers, among the debugger's own.

  $ zox -nx -batch -ex 'delete 1-5' -ex 'break *0x80020004' -ex 'break *0x80020008' \
  >   -ex 'break *0x8002000c' -ex 'delete 2' -ex 'delete 1-2000000000' -ex 'info breakpoints' \
  >   -ex 'break *4' -ex 'disable 3-5 7-9 4' -ex 'set $low = -3' -ex 'delete $low-2' -ex 'enable 4-4' 2>&1
  No breakpoint numbers 1 to 5.
  Breakpoint 1 at 0x80020004
  Breakpoint 2 at 0x80020008
  Breakpoint 3 at 0x8002000c
  No breakpoint number 2.
  No breakpoint numbers 4 to 2000000000.
  No breakpoints or watchpoints.
  Breakpoint 4 at 0x4
  No breakpoint number 3.
  No breakpoint number 5.
  No breakpoint numbers 7 to 9.
  negative value

The interrupt signal stops Python code that loops, and the session goes on; the termination
signal ends the debugger at once. `signal_loop` starts a loop in Python, sends the signal once
the loop is about to run, and shows what the debugger printed (less the traceback's frames, as
the signal may find the code at its last print) and how it ended.

  $ cat > signal_loop.py <<'EOF'
  > import signal, subprocess, sys
  > loop = 'print("looping", flush=True)\nwhile True: pass'
  > if len(sys.argv) > 2:
  >     loop = ('first = True\nwhile True:\n  try:\n    if first:\n      first = False\n'
  >             '      print("looping", flush=True)\n    while True: pass\n'
  >             '  except KeyboardInterrupt:\n    print("caught", flush=True)')
  > zox = subprocess.Popen(
  >     ['zox', '-nx', '-batch', '-ex', 'python ' + loop,
  >      '-ex', 'echo after\\n'], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
  > print(zox.stdout.readline(), end='')
  > zox.send_signal(getattr(signal, sys.argv[1]))
  > if len(sys.argv) > 2:
  >     print(zox.stdout.readline(), end='')
  >     zox.send_signal(getattr(signal, sys.argv[1]))
  > try:
  >     output = zox.communicate(timeout=120)[0]
  >     print(''.join(line for line in output.splitlines(True) if not line.startswith('  ')), end='')
  >     print('status', zox.returncode)
  > except subprocess.TimeoutExpired:
  >     zox.kill()
  >     print('still running after the signal')
  > EOF
  $ python3 signal_loop.py SIGINT
  looping
  Traceback (most recent call last):
  KeyboardInterrupt
  Error while executing Python code.
  after
  status 0
  $ python3 signal_loop.py SIGTERM
  looping
  Traceback (most recent call last):
  KeyboardInterrupt
  status 0

Code that swallows the interrupt keeps the debugger busy; a second termination signal then ends
it as the signal's default does.

  $ python3 signal_loop.py SIGTERM twice
  looping
  caught
  status -15
