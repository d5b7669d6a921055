An interrupt, hang-up or termination signal that comes while `as`, `jov` or `pek` writes its
output removes the unfinished file, leaves the old output whole, and ends the program by that
signal.  Each program here waits for input that does not come, with its output begun: `as` and
`pek -M` on their standard input, `jov` on opening a named pipe that has no writer.

  $ cat > interrupt.py <<'EOF'
  > import glob, os, signal, subprocess, sys, time
  > name, text, ignored = sys.argv[1], sys.argv[2].encode().decode("unicode_escape"), sys.argv[3]
  > number = getattr(signal, name)
  > reader, writer = os.pipe()
  > def ignore():
  >     if ignored == "ignored": signal.signal(number, signal.SIG_IGN)
  > program = subprocess.Popen(sys.argv[4:], stdin=reader, preexec_fn=ignore)
  > os.close(reader)
  > os.write(writer, text.encode())
  > deadline = time.monotonic() + 60
  > while not glob.glob("st*") and program.poll() is None and time.monotonic() < deadline:
  >     time.sleep(0.01)
  > begun = bool(glob.glob("st*"))
  > program.send_signal(number)
  > os.close(writer)
  > status = program.wait()
  > print(f"{name}: begun {begun}, status {status}, left {glob.glob('st*')}")
  > EOF
  $ echo old > x.o; echo old > out
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | as -n32 -o a.o
  $ pek rc lib.a a.o; cp lib.a lib.before; mkfifo pipe.o
  $ python3 interrupt.py SIGINT '' default as -n32 -o x.o
  SIGINT: begun True, status -2, left []
  $ python3 interrupt.py SIGTERM '' default jov -o out a.o pipe.o
  SIGTERM: begun True, status -15, left []
  $ python3 interrupt.py SIGHUP 'open lib.a\naddmod a.o\n' default pek -M
  SIGHUP: begun True, status -1, left []
  $ cat x.o out; cmp lib.a lib.before
  old
  old

A signal that was ignored when the program started stays ignored, as under `nohup`: the program
goes on and finishes its output.

  $ python3 interrupt.py SIGHUP 'nop\n' ignored as -n32 -o x.o
  SIGHUP: begun True, status 0, left []
  $ kodrim -h x.o | grep -c text
  1
