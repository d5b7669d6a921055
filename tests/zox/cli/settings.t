  $ try() {
  >   name=$1; shift
  >   for value; do zox -nx -batch -ex 'set width 0' -ex "set $name $value" -ex "show $name"; done
  > }

Each kind of setting reads its argument in its own way, and a refused one changes nothing.

  $ try 'history save' '' o of 'enable ' maybe
  Saving of the history record on exit is on.
  Saving of the history record on exit is on.
  Saving of the history record on exit is off.
  Saving of the history record on exit is on.
  "on" or "off" expected.
  Saving of the history record on exit is off.
  $ try interactive-mode 1 -1 - < /dev/null
  Debugger's interactive mode is on.
  Debugger's interactive mode is auto (currently off).
  "on", "off" or "auto" expected.
  Debugger's interactive mode is auto (currently off).
  $ try remotetimeout 0 2147483646 -1 ''
  Timeout limit to wait for target to respond is unlimited.
  Timeout limit to wait for target to respond is 2147483646.
  integer 4294967295 out of range
  Timeout limit to wait for target to respond is 2.
  Argument required (integer to set it to.).
  Timeout limit to wait for target to respond is 2.
  $ try watchdog -1; try width 0
  Watchdog timer is 4294967295.
  Number of characters zox thinks are in a line is unlimited.
  $ try prompt 'a\tb\e"\033 \'
  Zox's prompt is "a\tbe\"\e ".
  $ HOME=/home/me try data-directory '~/data  '
  ZOX's data directory is "/home/me/data".
  $ try script-extension 'st and more' s x '' 2>&1 | grep -v '"soft"'
  Script filename extension recognition is "strict".
  Ambiguous item "s".
  Undefined item: "x".
  Requires an argument. Valid arguments are off, soft, strict.

A prefix shows everything under it, and bare "show" shows every setting without an error.

  $ zox -nx -batch -ex 'set history size 5' -ex 'set history filename h' -ex 'show history'
  expansion:  History expansion on command input is off.
  filename:  The filename in which to record the command history is "h".
  save:  Saving of the history record on exit is off.
  size:  The size of the command history is 5.
  $ zox -nx -batch -ex show | grep -E '^(trace-commands|debug observer):'
  debug observer:  Observer debugging is 0.
  trace-commands:  State of ZOX CLI command tracing is off.

A "set" prefix alone lists what can be set under it.

  $ zox -nx -batch -ex 'set tcp' | grep '^set tcp'
  set tcp auto-retry -- Set auto-retry on socket connect
  set tcp connect-timeout -- Set timeout limit for socket connection

Long lines break at their wrap points, even in a pipe.

  $ zox -nx -batch -ex 'set width 55' -ex help | grep -A1 'followed by command name'
  Type "help" followed by command name for full 
  documentation.
