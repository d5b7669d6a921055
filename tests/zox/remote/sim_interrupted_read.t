Control-C while a program on the simulator waits in a read stops it at its call of the read, in
the run time's `read` with the program's frames below it, so that `finish` and `next` take it out
of there; the read, taken up again, gets the line typed after. (Whether the terminal echoes a
line typed while the program runs depends on when it is typed, so the echo is left out.)

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ session() { python3 -c "from terminal import *; $(cat)"; }
  $ cat > ask.c <<'END'
  > #include <stdio.h>
  > #include <unistd.h>
  > int main(void) {
  >   char line[64];
  >   printf("say: ");
  >   fflush(stdout);
  >   ssize_t size = read(0, line, sizeof line);
  >   printf("read %d\n", (int)size);
  >   printf("name? ");
  >   int c = getchar();
  >   printf("getchar %c\n", c);
  >   return 0;
  > }
  > END
  $ for options in "" "-mabi=32 -EL -O2"; do
  >   yrc -g $options -T sim.lds ask.c -o ask
  >   session <<'END'
  > import re
  > def shown(text):
  >     return re.sub(r"0x[0-9a-f]+", "ADDR", re.sub(r"/\S*/", "", text)).strip()
  > zox = debugger("ask", "-ex", "target sim", "-ex", "load")
  > zox.send("run\n")
  > zox.expect("say: ")
  > zox.send(control("c"))
  > print(shown(zox.expect(PROMPT).split("Interrupt.")[1]))
  > print(shown(zox.command("bt")))
  > zox.send("finish\n")
  > zox.expect("Run till exit")
  > zox.send("hello\n")
  > print(shown(zox.expect(PROMPT)).splitlines()[-1])
  > zox.command("continue", "name? ")
  > zox.send(control("c"))
  > zox.expect(PROMPT)
  > print(shown(zox.command("bt")).splitlines()[-1])
  > zox.send("next\n")
  > zox.expect("next\n")
  > zox.send("Bob\n")
  > print(shown(zox.expect(PROMPT)).splitlines()[-1])
  > print(shown(zox.command("continue")))
  > END
  > done
  read (descriptor=0, bytes=ADDR, size=64) at console.c:11
  11\t  return monitor_call(monitor_read, descriptor, (long)bytes, (long)size); (esc)
  #0  read (descriptor=0, bytes=ADDR, size=64) at console.c:11
  #1  ADDR in main () at ask.c:7
  Value returned is $1 = 6
  #5  ADDR in main () at ask.c:10
  11\t  return monitor_call(monitor_read, descriptor, (long)bytes, (long)size); (esc)
  Continuing.
  getchar B
  
  Program exited normally.
  read (descriptor=0, bytes=ADDR, size=64) at console.c:11
  11\t  return monitor_call(monitor_read, descriptor, (long)bytes, (long)size); (esc)
  #0  read (descriptor=0, bytes=ADDR, size=64) at console.c:11
  #1  ADDR in main () at ask.c:7
  Value returned is $1 = 6
  #5  ADDR in main () at ask.c:10
  11\t  return monitor_call(monitor_read, descriptor, (long)bytes, (long)size); (esc)
  Continuing.
  getchar B
  
  Program exited normally.
