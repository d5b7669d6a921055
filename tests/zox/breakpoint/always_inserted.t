With breakpoints always inserted, a breakpoint at a place that already holds a planted one (or
a tracepoint, which is never planted) is an ordinary breakpoint: reads show the program's own
instruction, the lower-numbered one stops, and when it goes the other takes over its planted
instruction. Once all are deleted the code is the program's again.

  $ . $SUPPORT/calls_in_loop.sh
  $ on_sim -ex 'set breakpoint always-inserted on' \
  >   -ex 'show breakpoint always-inserted' -ex 'trace f' -ex 'break main' -ex run -ex 'break f' \
  >   -ex 'break f' -ex 'x/x 0x80010118' -ex continue -ex 'delete 3' -ex continue -ex delete \
  >   -ex 'x/x 0x80010118' -ex 'set breakpoint always-inserted auto' \
  >   -ex 'show breakpoint always-inserted'
  Always inserted breakpoint mode is on.
  Tracepoint 1 at 0x80010118: file m.c, line 3.
  Breakpoint 2 at 0x8001015c: file m.c, line 7.
  
  Breakpoint 2, main () at m.c:7
  7\t  for (i = 0; i < 5000; i++) (esc)
  Breakpoint 3 at 0x80010118: file m.c, line 3.
  Breakpoint 4 at 0x80010118: file m.c, line 3.
  0x80010118 <f+24>:\t0x8fc3000c (esc)
  
  Breakpoint 3, f (i=0) at m.c:3
  3\t  total += i; (esc)
  
  Breakpoint 4, f (i=1) at m.c:3
  3\t  total += i; (esc)
  0x80010118 <f+24>:\t0x8fc3000c (esc)
  Always inserted breakpoint mode is auto (currently off).
