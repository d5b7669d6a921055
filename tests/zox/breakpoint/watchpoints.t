Watchpoints on a program running on the simulator. The simulator target watches no memory itself,
so every watchpoint here is a software one: the program is single-stepped and the expression
checked after each step.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > w.c <<'END'
  > int g;
  > 
  > int bump(int n) {
  >   int local = n;
  >   local = local * 2;
  >   local = local + 1;
  >   return local;
  > }
  > 
  > int main(void) {
  >   g = bump(3);
  >   g = bump(g);
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds w.c -o w
  $ z() { zox -nx -batch -ex 'file w' -ex 'target sim' -ex load "$@" 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to)' |
  >   sed -E 's/0x[0-9a-f]+/ADDR/g'; }

A breakpoint at FILE:LINE gets the address of the line's code, and displays are shown again at
every stop.

  $ z -ex 'break w.c:5' -ex 'display g' -ex run -ex next -ex 'info breakpoints'
  Breakpoint 1 at ADDR: file w.c, line 5.
  
  Breakpoint 1, bump (n=3) at w.c:5
  5\t  local = local * 2; (esc)
  1: g = 0
  6\t  local = local + 1; (esc)
  1: g = 0
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in bump at w.c:5
  \tbreakpoint already hit 1 time (esc)

A watchpoint on a global set before the program runs stops at each change with the old and the
new value, and counts its hits.

  $ z -ex 'watch g' -ex run -ex continue -ex 'info watchpoints'
  Watchpoint 1: g
  Watchpoint 1: g
  
  Old value = 0
  New value = 7
  main () at w.c:12
  12\t  g = bump(g); (esc)
  Watchpoint 1: g
  
  Old value = 7
  New value = 15
  ADDR in main () at w.c:12
  12\t  g = bump(g); (esc)
  Num     Type           Disp Enb Address    What
  1       watchpoint     keep y              g
  \tbreakpoint already hit 2 times (esc)

A watchpoint on a local reports each change in its frame; when the frame returns, it is deleted
together with its scope breakpoint, and the next call is not watched.

  $ z -ex 'break bump' -ex run -ex 'watch local' -ex continue -ex continue -ex continue \
  >   -ex continue -ex 'maint info breakpoints' -ex continue -ex 'info breakpoints'
  Breakpoint 1 at ADDR: file w.c, line 4.
  
  Breakpoint 1, bump (n=3) at w.c:4
  4\t  int local = n; (esc)
  Watchpoint 2: local
  Watchpoint 2: local
  
  Old value = 0
  New value = 3
  bump (n=3) at w.c:5
  5\t  local = local * 2; (esc)
  Watchpoint 2: local
  
  Old value = 3
  New value = 6
  bump (n=3) at w.c:6
  6\t  local = local + 1; (esc)
  Watchpoint 2: local
  
  Old value = 6
  New value = 7
  bump (n=3) at w.c:7
  7\t  return local; (esc)
  
  Watchpoint 2 deleted because the program has left the block in
  which its expression is valid.
  ADDR in main () at w.c:11
  11\t  g = bump(3); (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in bump at w.c:4 inf 1
  \tbreakpoint already hit 1 time (esc)
  
  Breakpoint 1, bump (n=7) at w.c:4
  4\t  int local = n; (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in bump at w.c:4
  \tbreakpoint already hit 2 times (esc)

Deleting a local watchpoint deletes its scope breakpoint too, by number or with all the others.

  $ z -ex 'break bump' -ex run -ex 'watch local' -ex 'delete 2' -ex 'watch n' -ex 'delete' \
  >   -ex 'maint info breakpoints' -ex continue | tail -3
  No breakpoints or watchpoints.
  
  Program exited normally.

A register has no memory to watch: a read watchpoint is refused, while a software one still checks
it after every step.

  $ z -ex 'break bump' -ex run -ex 'rwatch $sp' -ex 'watch $sp' -ex continue | tail -6
  Watchpoint 2: $sp
  
  Old value = (void *) ADDR
  New value = (void *) ADDR
  ADDR in bump (n=<value optimized out>) at w.c:7
  7\t  return local; (esc)

The argument is an expression, an optional "thread N" and an optional condition.

  $ zox -nx -batch -ex 'file w' -ex 'watch g, g' -ex 'watch' -ex 'watch g if' \
  >   -ex 'watch g if g > 3' -ex 'watch g thread 2z' -ex 'watch g thread 99' -ex 'watch g )' \
  >   -ex 'info watchpoints' 2>&1
  Junk at end of command.
  Argument required (expression to compute).
  Argument required (expression to compute).
  Watchpoint 1: g
  Invalid thread ID specification 2z.
  Unknown thread 99.
  Junk at end of command.
  Num     Type           Disp Enb Address    What
  1       watchpoint     keep y              g
  \tstop only if g > 3 (esc)

A thread restriction may come before or after the condition; the condition ends where the
thread clause begins. A thread that does not exist is refused.

  $ z -ex 'break main' -ex run -ex 'watch g thread 1 if g > 2' -ex 'watch g if g > 3 thread 1' \
  >   -ex 'watch g thread 7' -ex 'watch g thread 1x' -ex 'info watchpoints' | sed 1,5d
  Watchpoint 3: g
  Unknown thread 7.
  Invalid thread ID specification 1x.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main at w.c:11
  \tbreakpoint already hit 1 time (esc)
  2       watchpoint     keep y              g thread 1
  \tstop only if g > 2 (esc)
  \tstop only in thread 1 (esc)
  3       watchpoint     keep y              g thread 1
  \tstop only if g > 3 (esc)
  \tstop only in thread 1 (esc)

A watchpoint whose expression no longer evaluates stays disabled when it is enabled again, and
says why.

  $ z -ex 'break bump' -ex run -ex 'watch g / (n - 7)' -ex 'disable 2' -ex 'print n = 7' \
  >   -ex 'enable 2' -ex 'info breakpoints 2'
  Breakpoint 1 at ADDR: file w.c, line 4.
  
  Breakpoint 1, bump (n=3) at w.c:4
  4\t  int local = n; (esc)
  Watchpoint 2: g / (n - 7)
  $1 = 7
  Cannot enable watchpoint 2: Division by zero
  Num     Type           Disp Enb Address    What
  2       watchpoint     keep n              g / (n - 7)
