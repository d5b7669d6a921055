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
  

The frames are those that reading the prologues finds, but for the outermost: the return address
that _start marks as undefined leaves it no caller and its frame at 0, where the prologues put
its frame at the top of the stack.

  $ grep -v '\.cfi_' $SUPPORT/frames/three_calls.s | as -n32 -o prologues.o
  $ jov -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o prologues prologues.o
  $ frames=('info frame' 'up' 'info frame' 'up' 'info frame' 'up' 'info frame')
  $ sim-session prologues "${frames[@]}" > prologues.txt
  $ sim-session cfi "${frames[@]}" | diff -U0 prologues.txt - | tail -n +3
  @@ -19 +19 @@
  - called by frame at 0x80800000, caller of frame at 0x807fff60
  + called by frame at 0x0, caller of frame at 0x807fff60
  @@ -25,2 +25,2 @@
  -Stack level 3, frame at 0x80800000:
  - pc = 0x8001000c in _start; saved pc 0x8001000c
  +Stack level 3, frame at 0x0:
  + pc = 0x8001000c in _start; saved pc 0x0
  @@ -28,2 +28,2 @@
  - Arglist at 0x80800000, args: 
  - Locals at 0x80800000, Previous frame's sp is 0x80800000
  + Arglist at 0x807fffc0, args: 
  + Locals at 0x807fffc0, Previous frame's sp is 0x807fffc0
  @@ -31 +31 @@
  -  s0 at 0x807fff28, s8 at 0x807fffb0, ra at 0x807fffb8, pc at 0x807fffb8
  +  s0 at 0x807fff28, s8 at 0x807fffb0
