A C program compiled for the simulator, stopped three calls deep: frames, their arguments and
locals, and a forced return.

  $ cat > prog.c <<'END'
  > int f3(int c)
  > {
  >   int d = c * 2;
  >   return d;
  > }
  > 
  > int f2(int b)
  > {
  >   int t = b + 1;
  >   return f3(t) + 1;
  > }
  > 
  > int f1(int a)
  > {
  >   return f2(a + 1) + 1;
  > }
  > 
  > int main(void)
  > {
  >   return f1(5) == 16 ? 0 : 1;
  > }
  > END
  $ yrc -g -T sim.lds prog.c -o prog
  $ run() {
  >   printf '%s\n' 'target sim' 'load' 'break f3' 'run' "$@" |
  >     zox -nx -q -ex 'set width 0' -ex 'set prompt' prog 2>&1 | sed '$d' |
  >     sed -n '/^Breakpoint 1,/,$p'
  > }

  $ run 'next' 'bt' 'info locals' 'up' 'info locals' 'info args' 'down'
  Breakpoint 1, f3 (c=7) at prog.c:3
  3\t  int d = c * 2; (esc)
  4\t  return d; (esc)
  #0  f3 (c=7) at prog.c:4
  #1  0x80010170 in f2 (b=6) at prog.c:10
  #2  0x800101bc in f1 (a=5) at prog.c:15
  #3  0x80010200 in main () at prog.c:20
  d = 14
  #1  0x80010170 in f2 (b=6) at prog.c:10
  10\t  return f3(t) + 1; (esc)
  t = 7
  b = 6
  #0  f3 (c=7) at prog.c:4
  4\t  return d; (esc)
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

  $ run 'frame 2' 'info frame' 'bt full' 'bt -1' | sed 1,2d
  #2  0x800101bc in f1 (a=5) at prog.c:15
  15\t  return f2(a + 1) + 1; (esc)
  Stack level 2, frame at 0x807fffa0:
   pc = 0x800101bc in f1 (prog.c:15); saved pc 0x80010200
   called by frame at 0x807fffc0, caller of frame at 0x807fff80
   source language c.
   Arglist at 0x807fffa0, args: a=5
   Locals at 0x807fffa0, Previous frame's sp is 0x807fffa0
   Saved registers:
    s8 at 0x807fff90, ra at 0x807fff98, pc at 0x807fff98
  #0  f3 (c=7) at prog.c:3
          d = 0
  #1  0x80010170 in f2 (b=6) at prog.c:10
          t = 7
  #2  0x800101bc in f1 (a=5) at prog.c:15
  No locals.
  #3  0x80010200 in main () at prog.c:20
  No locals.
  #3  0x80010200 in main () at prog.c:20
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

"return" pops the selected frame, here f1's, and leaves the value where the caller finds it.

  $ run 'frame 2' 'return 5' 'bt' 'print $v0' 'info catch' | sed 1,4d
  Make f1 return now? (y or n) [answered Y; input not from terminal]
  #0  0x80010200 in main () at prog.c:20
  20\t  return f1(5) == 16 ? 0 : 1; (esc)
  #0  0x80010200 in main () at prog.c:20
  $1 = 5
  print_frame_label_vars disabled.
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

With "set disassemble-next-line on" each stop also shows the instructions of its line.

  $ printf '%s\n' 'target sim' 'load' 'break f3' 'set disassemble-next-line on' 'run' 'show disassemble-next-line' |
  >   zox -nx -q -batch -ex 'set width 0' -x /dev/stdin prog 2>&1 | sed -n '/^Breakpoint 1,/,$p'
  Breakpoint 1, f3 (c=7) at prog.c:3
  3\t  int d = c * 2; (esc)
  => 0x80010118 <f3+24>:\t 8f c1 00 0c\tlw\tat,12(s8) (esc)
     0x8001011c <f3+28>:\t 00 01 08 40\tsll\tat,at,0x1 (esc)
     0x80010120 <f3+32>:\t af c1 00 08\tsw\tat,8(s8) (esc)
  Debugger's willingness to use disassemble-next-line is on.

"set debug frame" traces how frames are found: each new frame, its id, and why the walk stops.

  $ run 'set debug frame 1' 'bt' 'set debug frame 0' | grep -e '^{ get_prev_frame' -e '^{ frame_id_p' \
  >   -e '^{ get_frame_func' | cut -c1-90
  { get_prev_frame_1 (this_frame=0) -> {level=1,type=<unknown>,unwind=<unknown>,pc=<unknown>
  { get_frame_func (this_frame=1) -> 0xffffffff80010140 }
  { frame_id_p (l={stack=0xffffffff807fff80,code=0xffffffff80010140,!special}) -> 1 }
  { get_prev_frame_1 (this_frame=1) { frame_id_inner (l={stack=0xffffffff807fff80,code=0xfff
  { get_frame_func (this_frame=2) -> 0xffffffff80010190 }
  { frame_id_p (l={stack=0xffffffff807fffa0,code=0xffffffff80010190,!special}) -> 1 }
  { get_prev_frame_1 (this_frame=2) { frame_id_inner (l={stack=0xffffffff807fffa0,code=0xfff
  { get_frame_func (this_frame=3) -> 0xffffffff800101e0 }
  { get_prev_frame (this_frame=3) -> // inside main func}
