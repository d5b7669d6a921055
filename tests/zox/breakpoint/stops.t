Which hits of a breakpoint stop the program: a condition in the breakpoint's own scope, then the
ignore count, with every hit counted; a temporary breakpoint goes and one enabled once turns off.

  $ . $SUPPORT/calls_in_loop.sh
  $ on_sim -ex 'break f if i % 2' -ex 'ignore 1 1' -ex 'tbreak m.c:9' -ex 'break main' \
  >   -ex 'enable once 3' -ex run -ex continue -ex 'print i' -ex continue -ex 'print i' \
  >   -ex 'info breakpoints' -ex 'delete 1' -ex continue -ex 'info breakpoints'
  Breakpoint 1 at 0x80010118: file m.c, line 3.
  Temporary breakpoint 2 at 0x800101ac: file m.c, line 9.
  Breakpoint 3 at 0x8001015c: file m.c, line 7.
  
  Breakpoint 3, main () at m.c:7
  7\t  for (i = 0; i < 5000; i++) (esc)
  
  Breakpoint 1, f (i=3) at m.c:3
  3\t  total += i; (esc)
  $1 = 3
  
  Breakpoint 1, f (i=5) at m.c:3
  3\t  total += i; (esc)
  $2 = 5
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80010118 in f at m.c:3
  \tstop only if i % 2 (esc)
  \tbreakpoint already hit 3 times (esc)
  2       breakpoint     del  y   0x800101ac in main at m.c:9
  3       breakpoint     dis  n   0x8001015c in main at m.c:7
  \tbreakpoint already hit 1 time (esc)
  
  Temporary breakpoint 2, main () at m.c:9
  9\t  return 0; (esc)
  Num     Type           Disp Enb Address    What
  3       breakpoint     dis  n   0x8001015c in main at m.c:7
  \tbreakpoint already hit 1 time (esc)

A command list that continues runs at each of 5000 hits from a script, one after the other;
"clear" then deletes every breakpoint at the function.

  $ cat > script <<'END'
  > file m
  > target sim
  > load
  > break f
  > commands
  > silent
  > continue
  > end
  > break m.c:9
  > run
  > print total
  > break f
  > clear f
  > info breakpoints
  > END
  $ debug -x script
  Breakpoint 1 at 0x80010118: file m.c, line 3.
  Breakpoint 2 at 0x800101ac: file m.c, line 9.
  
  Breakpoint 2, main () at m.c:9
  9\t  return 0; (esc)
  $1 = 12497500
  Breakpoint 3 at 0x80010118: file m.c, line 3.
  Deleted breakpoints 1 3 
  Num     Type           Disp Enb Address    What
  2       breakpoint     keep y   0x800101ac in main at m.c:9
  \tbreakpoint already hit 1 time (esc)

A breakpoint's commands may not give another breakpoint commands.

  $ cat > nested <<'END'
  > file m
  > target sim
  > load
  > break f
  > commands
  > commands 1
  > end
  > end
  > run
  > END
  $ debug -x nested 2>&1
  Breakpoint 1 at 0x80010118: file m.c, line 3.
  
  Breakpoint 1, f (i=0) at m.c:3
  3\t  total += i; (esc)
  nested:9: Error in sourced command file:
  Can't use the "commands" command among a breakpoint's commands.

With the dbx command set "stop in" takes a function or an address and "stop at" a line; with the
xdb set the short commands reach break, ignore, disable, enable, delete and the table.

  $ debug -dbx m -ex stop -ex 'stop in m.c:3' -ex 'stop in f' -ex 'stop at f' -ex 'stop at 8' \
  >   -ex 'stop in *0x80010118' -ex status
  Specify the type of breakpoint to set.
  Usage: stop in <function | address>
         stop at <line>
  Usage: stop in <function | address>
  Breakpoint 1 at 0x80010118: file m.c, line 3.
  Usage: stop at <line>
  Breakpoint 2 at 0x80010180: file m.c, line 8.
  Breakpoint 3 at 0x80010118: file m.c, line 3.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80010118 in f at m.c:3
  2       breakpoint     keep y   0x80010180 in main at m.c:8
  3       breakpoint     keep y   0x80010118 in f at m.c:3
  $ debug -xdb m -ex 'ba f' -ex 'bc 1 2' -ex 'sb 1' -ex lb -ex 'ab 1' -ex 'db 1' -ex lb
  Breakpoint 1 at 0x80010118: file m.c, line 3.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   0x80010118 in f at m.c:3
  \tignore next 2 hits (esc)
  No breakpoints or watchpoints.
