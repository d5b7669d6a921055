The signal tables: what an arriving signal does, by name or by number.

  $ z() { zox -nx -batch "$@" 2>&1; }
  $ z -ex 'info signals 11' -ex 'handle SIGUSR1 nostop SIGUSR2 noprint' -ex 'info signals SIGUSR1' \
  >   -ex 'info signals SIGUSR2' -ex 'handle all nopass' -ex 'info signals SIGINT' \
  >   -ex 'info signals SIGHUP'
  Signal        Stop\tPrint\tPass to program\tDescription (esc)
  SIGSEGV       Yes\tYes\tYes\t\tSegmentation fault (esc)
  Signal        Stop\tPrint\tPass to program\tDescription (esc)
  SIGUSR1       No\tNo\tYes\t\tUser defined signal 1 (esc)
  Signal        Stop\tPrint\tPass to program\tDescription (esc)
  SIGUSR2       No\tNo\tYes\t\tUser defined signal 2 (esc)
  Signal        Stop\tPrint\tPass to program\tDescription (esc)
  SIGINT        Yes\tYes\tNo\t\tInterrupt (esc)
  Signal        Stop\tPrint\tPass to program\tDescription (esc)
  SIGHUP        Yes\tYes\tNo\t\tHangup (esc)

Words that are neither actions nor signals stop the command where they stand.

  $ z -ex 'handle 16 stop' -ex 'handle SIGNOPE stop' -ex 'handle SIGALRM p' -ex handle
  Only signals 1-15 are valid as numeric signals.
  Use "info signals" for a list of symbolic signals.
  Unrecognized or ambiguous flag word: "SIGNOPE".
  Unrecognized or ambiguous flag word: "p".
  Argument required (signal to handle).

The whole table lists 148 signals, without the unknown one and the default.

  $ z -ex 'info signals' > table
  $ sed -n '3,4p;$p' table; grep -c '^[A-Z0-9_]* *\(Yes\|No\)' table
  SIGHUP        Yes\tYes\tYes\t\tHangup (esc)
  SIGINT        Yes\tYes\tNo\t\tInterrupt (esc)
  Use the "handle" command to change these tables.
  148
