Three calls on the simulator, unwound by reading the prologues alone: the program has no
call-frame information.  f1 keeps a frame pointer and grows its stack after its prologue; f2 and
f3 save their registers at the stack pointer.

  $ grep -v '\.cfi_' $SUPPORT/frames/three_calls.s > three.s
  $ as -n32 -o three.o three.s
  $ jov -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o three three.o
  $ jov -s -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o stripped three.o

The backtrace ends at the program's entry point.

  $ sim-session three 'bt'
  #0  0x80010074 in f3 ()
  #1  0x8001005c in f2 ()
  #2  0x80010038 in f1 ()
  #3  0x8001000c in _start ()
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

f3 saved s0 below its frame of 16 bytes; f2's frame of 48 bytes holds its return address; f1's
frame is found from its frame pointer, 32 bytes below the caller's stack pointer, though its
stack pointer went down by 64 bytes more.

  $ sim-session three 'info frame' 'up' 'info frame' 'up' 'info frame'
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
   called by frame at 0x80800000, caller of frame at 0x807fff60
   Arglist at 0x807fffc0, args: 
   Locals at 0x807fffc0, Previous frame's sp is 0x807fffc0
   Saved registers:
    s0 at 0x807fff28, s8 at 0x807fffb0, ra at 0x807fffb8, pc at 0x807fffb8
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

Moving about the stack.

  $ sim-session three 'down' 'up 2' 'down' 'up 100' 'up' 'down 100' 'frame 2' 'frame' 'select-frame 1' 'frame' 'frame 1 2 3'
  Bottom (innermost) frame selected; you cannot go down.
  #2  0x80010038 in f1 ()
  #1  0x8001005c in f2 ()
  #3  0x8001000c in _start ()
  Initial frame selected; you cannot go up.
  #0  0x80010074 in f3 ()
  #2  0x80010038 in f1 ()
  #2  0x80010038 in f1 ()
  #1  0x8001005c in f2 ()
  Too many args in frame specification
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

A frame named by its stack address is found again; a count limits the backtrace from either end.

  $ sim-session three 'frame -2139095200' 'bt 2' 'bt -2' 'set backtrace limit 2' 'bt'
  #1  0x8001005c in f2 ()
  #0  0x80010074 in f3 ()
  #1  0x8001005c in f2 ()
  (More stack frames follow...)
  #2  0x80010038 in f1 ()
  #3  0x8001000c in _start ()
  #0  0x80010074 in f3 ()
  #1  0x8001005c in f2 ()
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

Without symbols each function's start is found by searching back for the return of the function
before it, as far as "heuristic-fence-post" allows; the search for the start of _start finds
nothing, which ends the stack there, and the long explanation is given once.  With the default
of 0 nothing is searched at all.

  $ sim-session stripped 'set heuristic-fence-post 1024' 'bt' 'bt'
  #0  0x80010074 in ?? ()
  #1  0x8001005c in ?? ()
  #2  0x80010038 in ?? ()
  #3  0x8001000c in ?? ()
  warning: ZOX can't find the start of the function at 0x8001000c.
  
      ZOX is unable to find the start of the function at 0x8001000c
  and thus can't determine the size of that function's stack frame.
  This means that ZOX may be unable to access that stack frame, or
  the frames below it.
      This problem is most likely caused by an invalid program counter or
  stack pointer.
      However, if you think ZOX should simply search farther back
  from 0x8001000c for code which looks like the beginning of a
  function, you can increase the range of the search using the `set
  heuristic-fence-post' command.
  #0  0x80010074 in ?? ()
  #1  0x8001005c in ?? ()
  #2  0x80010038 in ?? ()
  #3  0x8001000c in ?? ()
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  
  $ sim-session stripped 'bt' 2>&1 | grep -c "can't find the start"
  1

Every register, raw and pseudo, in the dump of the register cache.

  $ sim-session three 'maintenance print registers' | wc -l
  187
  $ sim-session three 'maintenance print registers' | sed -n '1,2p;92,93p;123p;128,129p'
   Name         Nr  Rel Offset    Size  Type            
   ''            0    0      0       8 int64_t         
   zero         90    0    720       8 int64_t         
   at           91    1    728       8 int64_t         
   ra          121   31    968       8 int64_t         
   cause       126   36   1008       8 int64_t         
   pc          127   37   1016       8 *1              

Registers as each frame sees them: the caller's stack pointer is the callee's frame, a register the
callee saved comes back from where it was saved, and the numeric aliases read what frames unwind.
"$fp" is the frame's base; MIPS has no "$ps".

  $ sim-session three 'print $sp' 'print $s0' 'up' 'print $sp' 'print $r29' 'print $s0' 'print/x $ra' 'print $fp' 'print $ps'
  $1 = (void *) 0x807fff20
  $2 = 7
  #1  0x8001005c in f2 ()
  $3 = (void *) 0x807fff30
  $4 = (void *) 0x807fff30
  $5 = 0
  $6 = 0xffffffff8001005c
  $7 = (void *) 0x807fff60
  Standard register ``$ps'' is not available for this target
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  
