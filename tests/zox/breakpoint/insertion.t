Breakpoints in memory that is not read-write: with "auto-hw" on they become hardware ones (the
note comes once), which the simulator has none of; with it off they warn and fail as software
ones, and "hbreak" is refused. A failed insertion lifts everything it planted, so the program's
code is as it was.

  $ . $SUPPORT/calls_in_loop.sh
  $ z() {
  >   on_sim -ex 'set mem inaccessible-by-default off' -ex 'mem 0x80010100 0x80010140 ro' "$@"
  > }
  $ z -ex 'hbreak f' -ex 'break f' -ex 'break main' -ex run -ex run
  No hardware breakpoint support in the target.
  Breakpoint 1 at 0x80010118: file m.c, line 3.
  Breakpoint 2 at 0x8001015c: file m.c, line 7.
  Note: automatically using hardware breakpoints for read-only addresses.
  Warning:
  Cannot insert hardware breakpoint 1.
  Could not insert hardware breakpoints:
  You may have requested too many hardware breakpoints/watchpoints.
  Warning:
  Cannot insert hardware breakpoint 1.
  Could not insert hardware breakpoints:
  You may have requested too many hardware breakpoints/watchpoints.
  $ z -ex 'set breakpoint auto-hw off' -ex 'x/x 0x8001015c' -ex 'break main' -ex 'break f' \
  >   -ex run -ex 'x/x 0x8001015c' -ex 'delete 2' -ex run
  0x8001015c <main+20>:\t0xafc00008 (esc)
  Breakpoint 1 at 0x8001015c: file m.c, line 7.
  Breakpoint 2 at 0x80010118: file m.c, line 3.
  warning: cannot set software breakpoint at readonly address 0x80010118
  Warning:
  Cannot insert breakpoint 2.
  Error accessing memory address 0x80010118: Input/output error.
  0x8001015c <main+20>:\t0xafc00008 (esc)
  
  Breakpoint 1, main () at m.c:7
  7\t  for (i = 0; i < 5000; i++) (esc)

A peer that fails halfway through the insertions with an error, not a refusal, gets back what
it had already taken: the first breakpoint is lifted again before the error is reported.

  $ zox -nx -batch -ex 'set architecture mips' \
  >   -ex "target remote | python3 $SUPPORT/scripted_stub.py --answer Z0,1000=OK --refuse Z0,2000 --log log" \
  >   -ex 'break *0x1000' -ex 'break *0x2000' -ex continue 2>&1 | tail -n 1
  Protocol error: Z0 (software-breakpoint) conflicting enabled responses.
  $ grep -i '^z' log
  Z0,1000,4
  Z0,2000,4
  z0,1000,4

The requests carry the address as the stub's memory packets do, cut to the architecture's width,
and the length in decimal. A removal turned down with any reply that begins with "E" leaves the
breakpoint in, so it is not planted again, and the next stop tries again to lift it.

  $ zox -nx -batch -ex 'set architecture mips' \
  >   -ex "target remote | python3 $SUPPORT/scripted_stub.py --answer Z0=OK --answer z0=Ebusy --answer s=S05 --log steps" \
  >   -ex 'break *0xffffffff80010120' -ex stepi -ex stepi 2>&1 | grep -c '^Cannot remove breakpoints'
  2
  $ grep -i '^z' steps
  Z0,80010120,4
  z0,80010120,4
  z0,80010120,4

A breakpoint that is in when its memory is made read-only still comes out whole: with
always-inserted on, deleting it writes the program's own instruction back, and the program runs
to its end.

  $ on_sim -ex 'break main' -ex run -ex 'set breakpoint always-inserted on' -ex 'break f' \
  >   -ex 'set mem inaccessible-by-default off' -ex 'mem 0x80010100 0x80010140 ro' \
  >   -ex 'delete 2' -ex 'x/x 0x80010118' -ex 'delete 1' -ex continue |
  >   grep -E '^(0x|warning|Program)'
  0x80010118 <f+24>:\t0x8fc3000c (esc)
  Program exited normally.
