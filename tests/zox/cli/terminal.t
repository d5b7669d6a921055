What only happens at a terminal.

  $ session() { python3 -c "from terminal import *; import signal; $(cat)"; }

Repetition, completion and editing.

  $ session <<'END'
  > zox = debugger()
  > print(zox.command(r"echo again\n"), zox.command(""))
  > zox.send("show max-user-c\t")
  > zox.expect("all-depth ")
  > print(zox.command(""))
  > print(zox.command(r"cho edited\n" + control("a") + "e"))
  > zox.send("half a line")
  > zox.expect("line")
  > zox.send(control("c"))
  > zox.expect("Quit\n" + PROMPT)
  > print(zox.command(r"echo fresh\n"))
  > zox.send(control("d"))
  > print(zox.finish(), zox.unread.split())
  > END
  again again
  The max call depth for user-defined commands is 1024.
  edited
  fresh
  0 ['quit']

Paging stops after each screenful, and "q" abandons the command without making it repeat.

  $ session <<'END'
  > zox = debugger(rows=5)
  > more = "---Type <return> to continue, or q <return> to quit---"
  > print(zox.command(r"echo " + "".join(rf"{n}\n" for n in range(20)), more).split())
  > print(zox.command("", more).split())
  > print(zox.command("q"), repr(zox.command("")))
  > END
  ['0', '1', '2', '3']
  ['4', '5', '6', '7']
  Quit ''

Blocks prompt for their lines, questions insist on an answer, and control-C ends a loop, a
question and a definition.

  $ session <<'END'
  > zox = debugger()
  > zox.command("while 1", " >")
  > zox.command("if 0", "  >")
  > zox.command("end", " >")
  > zox.command(r"echo .", " >")
  > zox.send("end\n")
  > zox.expect("....")
  > zox.send(control("c"))
  > zox.expect("Quit\n" + PROMPT)
  > print(zox.command("define pwd", " (y or n) "))
  > print(zox.command("", " (y or n) "))
  > print(zox.command("No way"))
  > for answer in [], ["y"]:
  >     zox.command("define pwd", "(y or n) ")
  >     for line in answer:
  >         print(zox.command(line, ">"))
  >     zox.send(control("c"))
  >     zox.expect("Quit\n" + PROMPT)
  > print(zox.command("show user pwd"))
  > END
  Really redefine built-in command "pwd"?
  Please answer y or n.
  Really redefine built-in command "pwd"?
  Command "pwd" not redefined.
  Type commands for definition of "pwd".
  End with a line saying just "end".
  Not a user command.

However soon after the question control-C comes, it is never lost in the gap before the read.

  $ session <<'END'
  > zox = debugger()
  > for _ in range(2000):
  >     zox.command("define pwd", "(y or n) ")
  >     zox.send(control("c"))
  >     zox.expect("Quit\n" + PROMPT)
  > print(zox.command("show user pwd"))
  > END
  Not a user command.

The history is expanded, replayed with control-O, saved, even on termination, and read again.

  $ session <<'END'
  > zox = debugger("-ex", "set history save", "-ex", "set history expansion")
  > for line in "echo a", "echo b", "server echo unrecorded", "# note":
  >     zox.command(line)
  > print(zox.command("!1"))
  > print(zox.command("!nothing"))
  > zox.send(control("p") * 4 + control("o"))
  > zox.expect("\na" + PROMPT + "echo b")
  > print(zox.command(""))
  > zox.process.send_signal(signal.SIGTERM)
  > print(zox.finish())
  > zox = debugger(HISTSIZE="4")
  > print(zox.command("show commands"))
  > print(repr(zox.command("show commands +")))
  > END
  echo a
  a
  !nothing: event not found
  b
  0
  *  echo a (glob)
  *  echo a (glob)
  *  echo b (glob)
  *  show commands (glob)
  ''
  $ cat .zox_history
  echo a
  echo b
  # note
  echo a
  echo a
  echo b

After the stop signal the prompt is shown again and there is nothing to repeat. A hang-up quits, and
an arithmetic signal from outside is only an error.

  $ session <<'END'
  > zox = debugger()
  > zox.command("echo once")
  > zox.send(control("z"))
  > zox.expect(PROMPT)
  > print(repr(zox.command("")))
  > zox.process.send_signal(signal.SIGFPE)
  > print(zox.expect(PROMPT).strip())
  > zox.process.send_signal(signal.SIGHUP)
  > print(zox.finish())
  > END
  ''
  Erroneous arithmetic operation.
  0
