The same three calls, unwound from the call-frame information that the assembler writes into
".eh_frame": f1's frame is given from its frame pointer, and _start marks the return address as
undefined, which makes it the outermost frame.

  $ as -n32 -o cfi.o $SUPPORT/frames/three_calls.s
  $ jov -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o cfi cfi.o

  $ sim-session cfi 'bt' 'set backtrace past-entry on' 'bt'
  #0  0x80010074 in f3 ()
  #1  0x8001005c in f2 ()
  #2  0x80010038 in f1 ()
  #3  0x8001000c in _start ()
  #0  0x80010074 in f3 ()
  #1  0x8001005c in f2 ()
  #2  0x80010038 in f1 ()
  #3  0x8001000c in _start ()
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

  $ sim-session cfi 'info frame' 'up' 'info frame' 'up' 'info frame' 'up' 'info frame'
  Stack level 0, frame at 0x807fff30:
   pc = 0x80010074 in f3; saved pc 0x8001005c
   called by frame at 0x807fff60
   Arglist at 0x807fff30, args: 
   Locals at 0x807fff30, Previous frame's sp is 0x807fff30
   Saved registers:
    s0 at 0x807fff28
  #1  0x8001005c in f2 ()
  Stack level 1, frame at 0x807fff60:
   pc = 0x8001005c in f2; saved pc 0x80010038
   called by frame at 0x807fffc0, caller of frame at 0x807fff30
   Arglist at 0x807fff60, args: 
   Locals at 0x807fff60, Previous frame's sp is 0x807fff60
   Saved registers:
    s0 at 0x807fff28, ra at 0x807fff58, pc at 0x807fff58
  #2  0x80010038 in f1 ()
  Stack level 2, frame at 0x807fffc0:
   pc = 0x80010038 in f1; saved pc 0x8001000c
   called by frame at 0x0, caller of frame at 0x807fff60
   Arglist at 0x807fffc0, args: 
   Locals at 0x807fffc0, Previous frame's sp is 0x807fffc0
   Saved registers:
    s0 at 0x807fff28, s8 at 0x807fffb0, ra at 0x807fffb8, pc at 0x807fffb8
  #3  0x8001000c in _start ()
  Stack level 3, frame at 0x0:
   pc = 0x8001000c in _start; saved pc 0x0
   caller of frame at 0x807fffc0
   Arglist at 0x807fffc0, args: 
   Locals at 0x807fffc0, Previous frame's sp is 0x807fffc0
   Saved registers:
    s0 at 0x807fff28, s8 at 0x807fffb0
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  
