A program on the simulator gets its standard streams as a program run by the host does: the
redirections of `run` or `set args` are applied from left to right, over the terminal of `set
inferior-tty` (or `tty`), and the other words change nothing. Each run loads the program first,
as the simulator keeps what the last run left in memory.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > echo.c <<'END'
  > #include <stdio.h>
  > int main(void) {
  >   char line[64];
  >   while (fgets(line, sizeof line, stdin)) printf("got %s", line);
  >   fprintf(stderr, "done\n");
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds echo.c -o echo
  $ printf 'one\ntwo\n' > in.txt
  $ z() {
  >   zox -nx -batch -ex 'target sim' "$@" echo 2>&1 < /dev/null |
  >     grep -v -e '^Loading section' -e '^Start address' -e '^Transfer rate' -e '^Connected'
  > }
  $ z -ex load -ex 'run < in.txt' \
  >   -ex load -ex 'run word "<not redirected" <in.txt >out.txt' -ex 'shell cat out.txt' \
  >   -ex load -ex 'set args > out.txt 2>&1 < in.txt' -ex run -ex 'shell cat out.txt' \
  >   -ex load -ex 'run 2>&1 >out.txt <in.txt' -ex 'shell cat out.txt' \
  >   -ex load -ex 'run <in.txt 2>>out.txt >>out.txt' -ex 'shell cat out.txt'
  got one
  got two
  done
  
  Program exited normally.
  done
  
  Program exited normally.
  got one
  got two
  
  Program exited normally.
  got one
  got two
  done
  done
  
  Program exited normally.
  got one
  got two
  
  Program exited normally.
  got one
  got two
  got one
  got two
  done
  $ z -ex load -ex 'run < missing.txt' -ex 'run >' -ex 'info program'
  missing.txt: No such file or directory.
  No file name after ">" in the program's arguments.
  The program being debugged is not being run.

The terminal of `tty` is the program's for all three streams, to the end of its input; the
debugger's own sees nothing of them.

  $ cat > terminal_program.py <<'END'
  > import os, pty, subprocess, sys
  > master, slave = pty.openpty()
  > os.write(master, b"typed\n" + bytes([4]))
  > zox = subprocess.run(["zox", "-nx", "-batch", "-ex", "target sim", "-ex", "load",
  >                       "-ex", "tty " + os.ttyname(slave), "-ex", "run", "echo"],
  >                      stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=100)
  > print("".join(l for l in zox.stdout.splitlines(True) if not l.startswith(("Loading", "Start", "Transfer", "Connected"))), end="")
  > os.close(slave)
  > out = b""
  > while True:
  >     try:
  >         data = os.read(master, 1024)
  >     except OSError:
  >         break
  >     if not data:
  >         break
  >     out += data
  > print(out.decode().replace("\r", ""), end="")
  > END
  $ python3 terminal_program.py
  
  Program exited normally.
  typed
  got typed
  done

Named by `tty`, the debugger's own terminal is shared as it is without one: the program's read
takes the whole line typed, however little it asks for, and the debugger reads nothing of it.

  $ cat > first.c <<'END'
  > #include <stdio.h>
  > #include <unistd.h>
  > int main(void) {
  >   printf("name? ");
  >   fflush(stdout);
  >   char c;
  >   read(0, &c, 1);
  >   printf("first %c\n", c);
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds first.c -o first
  $ session() { python3 -c "from terminal import *; $(cat)"; }
  $ session <<'END'
  > zox = debugger("first", "-ex", "target sim", "-ex", "load")
  > own = zox.command("shell tty").strip()
  > zox.command("tty " + own)
  > zox.command("run", "name? ")
  > zox.send("Bob\n")
  > print(zox.expect(PROMPT).strip())
  > print(zox.command(r"echo nothing left\n"))
  > END
  Bob
  first B
  
  Program exited normally.
  nothing left
