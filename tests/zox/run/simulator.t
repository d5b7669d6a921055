Programs run on the simulator. Each is a few instruction words; this one counts $4 from 0 up to
5 and exits with it. The architecture decides how addresses and frames look, so they are left out.

  $ python3 -m word_program loop 24040000 24050005 24840001 1485fffe 00000000 03ff000d
  $ if zox -nx -batch -ex 'file loop' 2>&1 | grep -q 'not recognized'; then exit 80; fi
  $ z() {
  >   zox -nx -batch -ex 'file loop' -ex 'target sim' -ex load "$@" 2>&1 | sed "s|$PWD/||g" |
  >     sed -E '/^(Loading section|Start address|Transfer rate)|re-reading symbols|no debugging symbols/d; s/0x[0-9a-f]+( in [^ ]+ \(\))?/ADDR/g; s/Address +What/Address What/'
  > }
  $ z -ex run -ex 'info program' -ex run
  Connected to the simulator.
  
  Program exited with code 05.
  The program being debugged is not being run.
  
  Program exited with code 05.

A breakpoint in the loop stops each round; stepping off it does not report it again, and after
the ignored crossings the count tells how often it was reached.

  $ z -ex 'break *0x80020008' -ex run -ex 'info program' -ex stepi -ex 'ignore 1 2' -ex continue \
  >   -ex 'info breakpoints' -ex delete -ex continue
  Connected to the simulator.
  Breakpoint 1 at ADDR
  
  Breakpoint 1, ADDR
  \tAttached to sim running program loop (esc)
  Program stopped at ADDR.
  It stopped at breakpoint 1.
  Type "info stack" or "info registers" for more information.
  ADDR
  
  Breakpoint 1, ADDR
  Num     Type           Disp Enb Address What
  1       breakpoint     keep y   ADDR <start+8>
  \tbreakpoint already hit 4 times (esc)
  
  Program exited with code 05.

Commands that continue run for every hit, and a temporary breakpoint goes once it is hit.

  $ cat > script <<'END'
  > break *0x80020008
  > commands
  > silent
  > continue
  > end
  > tbreak *0x80020014
  > run
  > info breakpoints
  > END
  $ z -x script
  Connected to the simulator.
  Breakpoint 1 at ADDR
  Temporary breakpoint 2 at ADDR
  
  Temporary breakpoint 2, ADDR
  Num     Type           Disp Enb Address What
  1       breakpoint     keep y   ADDR <start+8>
  \tbreakpoint already hit 5 times (esc)
          silent
          continue

A breakpoint that cannot be planted stops the run before it starts, and leaves nothing planted
behind: once it is gone the program runs as before.

  $ z -ex 'break *0x10' -ex 'break *0x80020014' -ex run -ex 'delete 1' -ex run -ex 'delete' \
  >   -ex continue
  Connected to the simulator.
  Breakpoint 1 at ADDR
  Breakpoint 2 at ADDR
  Warning:
  Cannot insert breakpoint 1.
  Error accessing memory address ADDR: Input/output error.
  
  Breakpoint 2, ADDR
  
  Program exited with code 05.

A program that goes astray is stopped with a signal, and the debugger goes on.

  $ python3 -m word_program bad 3c080040 01000008 00000000
  $ zox -nx -batch -ex 'file bad' -ex 'target sim' -ex load -ex run -ex kill -ex 'info program' \
  >   2>&1 | sed -E '/^(Loading section|Start address|Transfer rate)|re-reading symbols|no debugging symbols/d; s/0x[0-9a-f]+( in [^ ]+ \(\))?/ADDR/g'
  Connected to the simulator.
  mips-core: 4 byte read to unmapped address ADDR at ADDR
  
  Program received signal SIGBUS, Bus error.
  ADDR
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
  The program being debugged is not being run.

An overflow stops with SIGFPE, unless the signal is told not to stop.

  $ python3 -m word_program ovf 3c047fff 00842020 03ff000d
  $ ovf() { zox -nx -batch -ex 'file ovf' -ex 'target sim' -ex load "$@" -ex run 2>&1; }
  $ ovf | grep signal; ovf -ex 'handle SIGFPE nostop noprint' | grep -E 'signal|exited'
  Program received signal SIGFPE, Arithmetic exception.
  Program exited with code 057.

Loading takes the program alone.

  $ z -ex 'load loop 0x100' -ex 'sim nonsense'
  Connected to the simulator.
  ZOX sim does not yet support a load offset.
  Error: "nonsense" is not a valid MIPS simulator command.

With target debugging on when a target is pushed, each call into it is logged as it returns.

  $ zox -nx -batch -ex 'file loop' -ex 'set debug target 1' -ex 'target sim' -ex load \
  >   -ex 'break *0x80020008' -ex run -ex stepi -ex 'set debug target 0' -ex stepi 2>&1 |
  >   grep -E '^target_(load|create_inferior|resume|wait)' | sed "s|$PWD/||"
  target_load (loop, 0)
  target_create_inferior (loop, , xxx, 0)
  target_resume (-1, continue, 0)
  target_wait (-1, status) = 42000,   status->kind = stopped, signal = SIGTRAP
  target_resume (42000, step, 0)
  target_wait (-1, status) = 42000,   status->kind = stopped, signal = SIGTRAP
