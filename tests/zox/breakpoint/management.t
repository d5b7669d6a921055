Breakpoints are made, changed and listed before the program runs. Addresses are left out here;
their form is the architecture's.

  $ z() { zox -nx -batch "$@" 2>&1 | sed -E 's/0x[0-9a-f]+( +)?/ADDR\1/g'; }
  $ z -ex 'info breakpoints' -ex 'break *0x80020004' -ex 'tbreak *0x80020008' \
  >   -ex 'break *0x80020004' -ex 'disable 1 2' -ex 'enable once 2' -ex 'ignore 3 2' \
  >   -ex 'condition 3 1' -ex 'info breakpoints'
  No breakpoints or watchpoints.
  Breakpoint 1 at ADDR
  Temporary breakpoint 2 at ADDR
  Breakpoint 3 at ADDR
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   ADDR 
  2       breakpoint     dis  y   ADDR 
  3       breakpoint     keep y   ADDR 
  \tstop only if 1 (esc)
  \tignore next 2 hits (esc)

Bad numbers, ranges and clauses are refused; a range deletes each of its numbers once.

  $ z -ex 'break' -ex 'break *4 thread 3' -ex 'break *4 task 1' \
  >   -ex 'break *4' -ex 'break *8' -ex 'break *12' -ex 'delete 3-1' \
  >   -ex 'delete 2-3' -ex 'ignore 1' -ex 'ignore 9 1' -ex 'condition 9' -ex 'commands 9' \
  >   -ex 'delete 9' -ex 'info breakpoints 3' -ex 'info breakpoints'
  No default breakpoint address now.
  Unknown thread 3.
  Cannot inspect Ada tasks when program is not running
  Breakpoint 1 at ADDR
  Breakpoint 2 at ADDR
  Breakpoint 3 at ADDR
  inverted range
  Second argument (specified ignore-count) is missing.
  No breakpoint number 9.
  No breakpoint number 9.
  No breakpoint number 9.
  No breakpoint number 9.
  No breakpoint or watchpoint number 3.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR 

`$bpnum` is the number of the last breakpoint made of any kind, so after a watchpoint it names the
watchpoint.

  $ z -ex 'break *0x80020004' -ex 'watch *(int *)0x80020008' -ex 'print $bpnum' \
  >   -ex 'disable $bpnum' -ex 'info breakpoints'
  Breakpoint 1 at ADDR
  Watchpoint 2: *(int *)ADDR
  $1 = 2
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR 
  2       watchpoint     keep n              *(int *)ADDR
