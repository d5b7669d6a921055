A trace run on the stub's own agent: it records a frame each time the program reaches the
tracepoint, and one at each instruction of its while-stepping block, by the registers, memory
and bytecode that the definitions give it; the frames then answer reads in their place.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > a.c <<'END'
  > struct s { int a, b; } gs;
  > int g;
  > int f(int n) {
  >   int local = n * 2;
  >   g += local;
  >   return local + g;
  > }
  > int main(void) {
  >   int i;
  >   for (i = 0; i < 4; i++)
  >     f(i);
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds a.c -o a
  $ cat > setup <<'END'
  > file a
  > target remote | stub a
  > tvariable $count = 2
  > trace f
  > actions
  > collect g, $regs, $count
  > teval $count = $count + 1
  > while-stepping 2
  > collect $regs
  > end
  > end
  > break a.c:12
  > END
  $ trace() { zox -nx -batch -x setup "$@" 2>&1 | sed '1,/^Breakpoint 2 at/d' | grep -v '^$'; }

Four calls make four frames, each followed by two stepping frames. A frame holds what was
collected at that call: g before the call adds to it, and the variable as the bytecode left it
at the previous call. Memory that no action named is not in the frame; once the frames are left,
the variable reads the agent's value at the end of the run.

  $ trace -ex tstart -ex continue -ex tstop -ex tstatus -ex 'tfind 6' -ex 'print g' \
  >   -ex 'print $count' -ex 'print $trace_line' -ex 'print gs' -ex 'info tvariables' \
  >   -ex 'tfind none' -ex 'print $count' -ex 'print $trace_frame'
  Breakpoint 2, main () at a.c:12
  12\t  return 0; (esc)
  Trace stopped by a tstop command.
  Collected 12 trace frames.
  Trace buffer has 56700 bytes free.
  Not looking at any trace frame.
  $1 = 2
  $2 = 4
  $3 = 4
  Cannot access memory at address 0x80010e04
  Name\t\t  Initial\tCurrent (esc)
  $count            2             4
  $4 = 6
  $5 = -1

A stepping frame shows the stepping block's registers, its pc one instruction past the
tracepoint; searches go forward from the selected frame, by tracepoint, by line and by pc; the
last frame found stays selected when the stub finds none.

  $ trace -ex tstart -ex continue -ex tstop -ex 'tfind 1' -ex tdump -ex 'tfind tracepoint 1' \
  >   -ex 'print $trace_frame' -ex 'tfind line a.c:4' -ex 'print $trace_frame' \
  >   -ex 'tfind pc 0x80010120' -ex 'print $trace_frame' -ex 'tfind 12' \
  >   -ex 'print $trace_frame' | grep -v '^ R[0-9]'
  Breakpoint 2, main () at a.c:12
  12\t  return 0; (esc)
  Data collected at tracepoint 1, trace frame 1:
                    zero               at               v0               v1
                      a0               a1               a2               a3
                      a4               a5               a6               a7
                      t0               t1               t2               t3
                      s0               s1               s2               s3
                      s4               s5               s6               s7
                      t8               t9               k0               k1
                      gp               sp               s8               ra
                      sr               lo               hi              bad
        0000000004400004 0000000000000000 0000000000000000 0000000000000000 
                   cause               pc
        0000000000000000 ffffffff8001011c 
                     fsr              fir
                00000000         00000000 
  $1 = 2
  $2 = 3
  $3 = 5
  Target failed to find requested trace frame.
  $4 = 5

The agent runs a condition's bytecode at each arrival and records only when it holds; the pass
count ends the run at the tracepoint's second frame. Saved and opened again, the frames hold the
same values; a local lives on the stack, which nothing collected.

  $ cat > setup <<'END'
  > file a
  > target remote | stub a
  > trace f if n >= 1
  > passcount 2
  > actions
  > collect g, $regs
  > end
  > break a.c:12
  > END
  $ trace -ex tstart -ex continue -ex tstatus -ex 'tfind 1' -ex 'print g' -ex 'tsave s.tf' \
  >   -ex 'target tfile s.tf' -ex 'tfind 1' -ex 'print g' -ex 'print n' -ex 'tfind 0' \
  >   -ex 'print g' | grep -v '^ R[0-9]'
  Breakpoint 2, main () at a.c:12
  12\t  return 0; (esc)
  Trace stopped by tracepoint 1.
  Collected 2 trace frames.
  Trace buffer has 64052 bytes free.
  Not looking at any trace frame.
  $1 = 2
  Assuming tracepoint 1 is same as target's tracepoint 1 at 0x80010118.
  Found traceframe 1.
  $2 = 2
  Cannot access memory at address 0x807fff8c
  Found traceframe 0.
  $3 = 0

An action list may hold the same action twice. Each of these programs is too long to share a
request with another, so the stub keeps two pieces that read the same and reports both back when
the run is saved. The variable counts g twelve times over, twice at each of the four calls
(where g is 0, 0, 2 and 6).

  $ cat > setup <<'END'
  > file a
  > target remote | stub a
  > tvariable $count = 0
  > trace f
  > actions
  > teval $count = $count + g + g + g + g + g + g + g + g + g + g + g + g
  > teval $count = $count + g + g + g + g + g + g + g + g + g + g + g + g
  > end
  > break a.c:12
  > END
  $ trace -ex tstart -ex continue -ex tstop -ex 'info tvariables' -ex 'tsave twice.tf' \
  >   -ex 'target tfile twice.tf' -ex 'tfind 3'
  Breakpoint 2, main () at a.c:12
  12\t  return 0; (esc)
  Name\t\t  Initial\tCurrent (esc)
  $count            0             192
  Assuming tracepoint 1 is same as target's tracepoint 1 at 0x80010118.
  Assuming trace state variable $count is same as target's variable 1.
  Found traceframe 3.
  $ grep -a -c '^tp A1:ffffffff80010118:X' twice.tf
  2
