The program and the debugger share the terminal: what is typed for the program while it runs is
the program's, all of it, and stopping it in a read is invisible to it.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ session() { python3 -c "from terminal import *; $(cat)"; }

A program reads three lines with getchar while it is stepped. Each line is taken whole at the
first character, so nothing of it is left for the debugger's prompt, which would otherwise repeat
the last command for the newline or run the rest of the line as a command, and that holds for a
line longer than the program's buffer when the program stops in the middle of it.

  $ cat > ask.c <<'END'
  > #include <stdio.h>
  > 
  > static int read_line(char *line, int size) {
  >   int length = 0;
  >   int c;
  >   while ((c = getchar()) != EOF && c != '\n') {
  >     if (length < size - 1) line[length] = (char)c;
  >     length++;
  >   }
  >   line[length < size - 1 ? length : size - 1] = '\0';
  >   return length;
  > }
  > 
  > int main(void) {
  >   char name[16];
  >   for (int i = 0; i < 3; i++) {
  >     printf("name? ");
  >     int length = read_line(name, sizeof name);
  >     printf("got %d [%s]\n", length, name);
  >   }
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds ask.c -o ask
  $ session <<'END'
  > zox = debugger("ask", "-ex", "target sim", "-ex", "load", "-ex", "break read_line")
  > zox.command("run")
  > for answer in "Bob", "Carol", "L" * 300:
  >     zox.command("next")
  >     zox.send("next\n")
  >     zox.expect("name? ")
  >     print(zox.command(answer), "|", zox.command("next"), "|", zox.command("print c"))
  >     if len(answer) > 256:
  >         zox.command("break 7 if length == 260")
  >     print(zox.command("continue").splitlines()[1])
  > print(zox.command("print length"))
  > zox.command("delete 2")
  > print(zox.command("continue"))
  > END
  7\t    if (length < size - 1) line[length] = (char)c; | 8\t    length++; | $1 = 66 (esc)
  got 3 [Bob]
  7\t    if (length < size - 1) line[length] = (char)c; | 8\t    length++; | $2 = 67 (esc)
  got 5 [Carol]
  7\t    if (length < size - 1) line[length] = (char)c; | 8\t    length++; | $3 = 76 (esc)
  
  $4 = 260
  Continuing.
  got 300 [LLLLLLLLLLLLLLL]
  
  Program exited normally.

A program that reads a byte at a time with read gets the rest of its line from its next reads, not
the debugger, even when it stops between them.

  $ cat > count.c <<'END'
  > #include <stdio.h>
  > #include <unistd.h>
  > static int seen(char c) { return c != 0; }
  > int main(void) {
  >   char c;
  >   int count = 0;
  >   printf("word? ");
  >   fflush(stdout);
  >   while (read(0, &c, 1) == 1 && c != '\n') count += seen(c);
  >   printf("%d letters\n", count);
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds count.c -o count
  $ session <<'END'
  > zox = debugger("count", "-ex", "target sim", "-ex", "load", "-ex", "break seen")
  > zox.send("run\n")
  > zox.expect("word? ")
  > print(zox.command("Carol").splitlines()[-2])
  > zox.command("delete 1")
  > print(zox.command("continue"))
  > END
  Breakpoint 1, seen (c=67 'C') at count.c:3
  Continuing.
  5 letters
  
  Program exited normally.

Control-C in a read stops the program there, and after continue the read waits for its line as
if nothing had happened, with read and with getchar; an interrupt that comes while the prompt is
still being written stops the program in the write, and the read after it is the same. End of
file typed at a read is the program's.

  $ cat > say.c <<'END'
  > #include <stdio.h>
  > #include <unistd.h>
  > int main(void) {
  >   char line[64];
  >   printf("say: ");
  >   fflush(stdout);
  >   ssize_t size = read(0, line, sizeof line);
  >   printf("read %d [%.*s]\n", (int)size, (int)size - 1, line);
  >   printf("name? ");
  >   int length = 0;
  >   int c;
  >   while ((c = getchar()) != EOF && c != '\n') length++;
  >   printf("getchar %d %d\n", length, c);
  >   printf("more: ");
  >   fflush(stdout);
  >   printf("read %d\n", (int)read(0, line, 1));
  >   return 0;
  > }
  > END
  $ yrc -g -mabi=32 -EL -T sim.lds say.c -o say
  $ session <<'END'
  > zox = debugger("say", "-ex", "target sim", "-ex", "load")
  > zox.send("run\n")
  > zox.expect("say: ")
  > for answer, prompt in ("hello", "name? "), ("Bob", "more: "):
  >     zox.send(control("c"))
  >     print(next(l for l in zox.expect(PROMPT).splitlines() if l.startswith("Program received")))
  >     zox.command("continue", "Continuing.\n")
  >     zox.send(answer + "\n")
  >     print(zox.expect(prompt).split("\n", 1)[1].strip())
  > zox.send(control("d"))
  > print(zox.expect(PROMPT))
  > print(zox.command(r"echo still here\n"))
  > END
  Program received signal SIGINT, Interrupt.
  read 6 [hello]
  Program received signal SIGINT, Interrupt.
  getchar 3 10
  read 0
  
  Program exited normally.
  
  still here

A key that signals the debugger while the terminal is too busy to take more of the program's
output loses none of it: the write that the signal finds waiting goes on once the terminal takes
it. Control-C stops the program; Control-\ is only caught, so that the programs the debugger
starts get its default.

  $ cat > wide.c <<'END'
  > #include <stdio.h>
  > #include <string.h>
  > int main(void) {
  >   static char line[2001];
  >   memset(line, 'x', 2000);
  >   for (int i = 0; i < 300; i++) printf("%s\n", line);
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds wide.c -o wide
  $ python3 - <<'END'
  > import re
  > from terminal import *
  > for key in "c", "\\":
  >     zox = debugger("wide", "-ex", "target sim", "-ex", "load")
  >     zox.send("run\n")
  >     zox.expect("Starting program")
  >     zox.wait_until_idle()
  >     zox.send(control(key))
  >     printed = ""
  >     if key == "c":
  >         printed = zox.expect("Program received signal SIGINT, Interrupt.")
  >         zox.command("continue", "Continuing.\n")
  >     # The program's bytes: not the rest of the line that names the program (its folder may
  >     # hold an x), nor the x of a word the debugger prints, and across the terminal's echo of
  >     # the key.
  >     text = (printed + zox.expect("Program exited normally.")).split("\n", 1)[1]
  >     text = re.sub(r"\^[C\\]", "", text)
  >     print(key, sum(map(len, re.findall(r"(?<![A-Za-z0-9])x+(?![A-Za-z0-9])", text))))
  > END
  c 600000
  \ 600000
