What a person typing at a terminal sees.

  $ cat > sensor.c <<'END'
  > int sensor_count;
  > int sensor_read(void) { return sensor_count; }
  > int main(void) { return sensor_read(); }
  > END
  $ yrc -g -c sensor.c -o sensor.o && jov -e main -o firmware.elf sensor.o
  $ mkdir images && cp firmware.elf images/boot.elf && cp firmware.elf images/main.elf
  $ session() { python3 -c "from terminal import *; $(cat)"; }

Tab completes the file name after "file" and "exec-file", and a symbol after "break" and
"print"; a second Tab lists what is left to choose from.

  $ session <<'END'
  > zox = debugger("firmware.elf")
  > zox.send("file firm\t")
  > zox.expect("firm")
  > zox.send("\n")
  > print(zox.expect("(y or n) "))
  > print(zox.command("y"))
  > zox.send("exec-file images/\t\t")
  > print(zox.expect(PROMPT + "exec-file images/"))
  > zox.send(control("u") + "break sensor_r\t")
  > zox.expect("sensor_r")
  > print(zox.command(""))
  > zox.send("print sensor_\t\t")
  > print(zox.expect(PROMPT + "print sensor_"))
  > zox.send("c\t")
  > zox.expect("c")
  > print(zox.command(""))
  > END
  ware.elf 
  Load new symbol table from "*/firmware.elf"?  (glob)
  Reading symbols from */firmware.elf...done. (glob)
  exec-file images/
  boot.elf  main.elf  
  
  Breakpoint 1 at 0x*: file sensor.c, line 2. (glob)
  print sensor_
  sensor_count  sensor_read   
  
  $1 = 0

Control-C abandons a half-typed line, or a half-typed answer to a question: what was typed stays
on its line, "Quit" is on the next, and the next prompt begins a line of its own with nothing left
of the old one.

  $ session <<'END'
  > zox = debugger()
  > zox.send("print 12345")
  > zox.expect("12345")
  > zox.send(control("c"))
  > print(repr(zox.expect(PROMPT)))
  > zox.send(control("c"))
  > print(repr(zox.expect(PROMPT)))
  > print(zox.command("print 6"))
  > zox.command("define pwd", "(y or n) ")
  > zox.send("ye" + control("c"))
  > print(repr(zox.expect(PROMPT)))
  > END
  '\nQuit\n'
  '\nQuit\n'
  $1 = 6
  'ye^C\nQuit\n'
