An interrupt, hang-up, termination or broken-pipe signal that comes while `as`, `jov` or `pek`
writes its output removes the unfinished file, leaves the old output whole, and ends the program
by that signal.  Each program here waits for input that does not come, with its output begun: `as`
and `pek -M` on their standard input, `jov` on opening a named pipe that has no writer.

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

An output that grows past the limit on file sizes is unfinished too: the program dies of that
signal and leaves no temporary file behind it.

  $ printf '\t.globl __start\n__start:\n\tnop\n\t.space 0x200000\n' | as -64 -o big.o
  $ python3 -c 'import resource, subprocess, sys
  > def limit(): resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20)); resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
  > print("status", subprocess.call(sys.argv[1:], preexec_fn=limit))' jov -m elf64btsmip --oformat binary big.o -o out
  status -25
  $ cat out; echo st*
  old
  st*

A program whose messages go to a pipe that nobody reads any more dies of the broken pipe as it
writes the first of them, and that too leaves no temporary file: here `jov` refuses a section
that does not fit while its output is begun, with standard error a pipe already closed.

  $ echo 'SECTIONS { .text 0xfffffff0 : { *(.text) . = . + 0x100000; } }' > high
  $ python3 -c 'import glob, os, subprocess, sys
  > reader, writer = os.pipe(); os.close(reader)
  > status = subprocess.call(sys.argv[1:], stderr=writer)
  > print("status", status, "left", glob.glob("st*"))' jov -T high a.o -o out
  status -13 left []
  $ cat out
  old
