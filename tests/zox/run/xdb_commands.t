The XDB-compatible command set adds "z" (toggle a signal's action by a letter), "lz", "R" (forget
the program's arguments) and "go" (a temporary breakpoint and a jump to it).

  $ zox -nx -batch --xdb -ex 'z SIGALRM s' -ex 'z SIGALRM r' -ex 'lz SIGALRM' -ex 'z SIGALRM Q' \
  >   -ex 'z SIGALRM i' -ex 'lz SIGALRM' -ex 'z SIGALRM x' -ex 'z SIGALRM' -ex 'z' -ex 'go' \
  >   -ex 'set args a b' -ex 'R' -ex 'show args' 2>&1
  Signal        Stop\tPrint\tPass to program\tDescription (esc)
  SIGALRM       No\tNo\tYes\t\tAlarm clock (esc)
  Signal        Stop\tPrint\tPass to program\tDescription (esc)
  SIGALRM       No\tNo\tNo\t\tAlarm clock (esc)
  Invalid signal handling flag.
  Argument required (xdb command).
  Usage: go <location>
  Argument list to give program being debugged when it is started is "".
  $ zox -nx -batch -ex 'z SIGALRM s' 2>&1
  Undefined command: "z".  Try "help".
