Stopped in code inlined into another function, the inlined function is a frame of its own, with
its own arguments, and its caller shows the line of the call. A breakpoint where the inlined code
begins stops in the caller, at the call, and "step" enters the inlined function without moving.
"set backtrace limit" counts the inlined frame like any other; "return" refuses it; "step" leaves
the inlined body for its caller.

The program always inlines inner (lines 2 to 5) into outer, at line 7.

  $ cp $SUPPORT/programs/inlined_call.c inl.c
  $ yrc -g -O1 -T sim.lds inl.c -o inl
  $ zox -nx -batch -ex 'file inl' -ex 'target sim' -ex load -ex 'break 3' -ex run -ex step -ex bt \
  >   -ex 'info frame' -ex 'up' -ex 'info frame' -ex 'set backtrace limit 1' -ex 'bt' \
  >   -ex 'set backtrace limit 0' -ex 'return 1' -ex 'step' -ex 'step' -ex 'bt' 2>&1 \
  >   | sed -n '/^Breakpoint 1,/,$p' | sed 's/0x807fff[0-9a-f]*/SP/g'
  Breakpoint 1, outer (y=4) at inl.c:7
  7\t  int r = inner(y + 1); (esc)
  inner (x=5) at inl.c:3
  3\t  sink = x; (esc)
  #0  inner (x=5) at inl.c:3
  #1  outer (y=4) at inl.c:7
  #2  0x80010130 in main () at inl.c:11
  Stack level 0, frame at SP:
   pc = 0x80010104 in inner (inl.c:3); saved pc 0x80010130
   inlined into frame 1
   source language c.
   Arglist at unknown address.
   Locals at unknown address, Previous frame's sp in sp
  #1  outer (y=4) at inl.c:7
  7\t  int r = inner(y + 1); (esc)
  Stack level 1, frame at SP:
   pc = 0x80010104 in outer (inl.c:7); saved pc 0x80010130
   called by frame at SP, caller of frame at SP
   source language c.
   Arglist at SP, args: y=4
   Locals at SP, Previous frame's sp is SP
  #0  inner (x=5) at inl.c:3
  Can not force return from an inlined function.
  4\t  return x * 3; (esc)
  outer (y=4) at inl.c:9
  9\t  return r; (esc)
  #0  outer (y=4) at inl.c:9
  #1  0x80010130 in main () at inl.c:11
