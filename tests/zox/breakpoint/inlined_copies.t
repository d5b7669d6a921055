A function that the compiler also inlined keeps its out-of-line copy, and a breakpoint on the
function's name is planted there alone: its name finds that copy's start, and other code of the
same line lies in another function.  A breakpoint on a line of the body covers the inlined copies
too; where such a copy begins, the stop is shown at the call, and "step" enters the inlined
function, a frame of its own.

  $ cat > i.c <<'END'
  > volatile int sink;
  > int twice(int x) {
  >   sink = x;
  >   return x * 2;
  > }
  > int main(void) {
  >   int r = twice(sink + 3);
  >   return r + twice(r);
  > }
  > END
  $ yrc -g -O2 -T sim.lds i.c -o i
  $ zox -nx -batch i -ex 'break twice' -ex 'break i.c:3' -ex 'info breakpoints' \
  >   -ex 'target sim' -ex load -ex run -ex bt -ex step -ex bt -ex continue -ex bt -ex continue 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to|$)' |
  >   sed 's/0x800[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR: file i.c, line 3.
  Breakpoint 2 at ADDR: file i.c, line 3. (3 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in twice at i.c:3
  2       breakpoint     keep y   <MULTIPLE> 
  2.1                     y     ADDR in twice at i.c:3
  2.2                     y     ADDR in main at i.c:3
  2.3                     y     ADDR in main at i.c:3
  Breakpoint 2, main () at i.c:7
  7\t  int r = twice(sink + 3); (esc)
  #0  main () at i.c:7
  twice (x=3) at i.c:3
  3\t  sink = x; (esc)
  #0  twice (x=3) at i.c:3
  #1  main () at i.c:7
  Breakpoint 2, main () at i.c:8
  8\t  return r + twice(r); (esc)
  #0  main () at i.c:8
  Program exited with code 022.
