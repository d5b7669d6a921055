A line of a header that two files include has code in both copies of its function: one
breakpoint gets a location in each. A location disabled by its number stays disabled when the
program starts and the breakpoint is set again, and the condition holds at each location.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > h.h <<'END'
  > static int helper(int x) {
  >   return x + 1;
  > }
  > END
  $ printf '#include "h.h"\nint from_a(int x) { return helper(x); }\n' > a.c
  $ printf '#include "h.h"\nint from_a(int);\nint main(void) { return from_a(1) + helper(2); }\n' > b.c
  $ yrc -g -T sim.lds a.c b.c -o ab
  $ zox -nx -batch -ex 'set width 0' -ex 'file ab' -ex 'break h.h:2 if x < 3' -ex 'disable 1.1' -ex 'info breakpoints' \
  >   -ex 'target sim' -ex load -ex run -ex bt -ex 'info breakpoints' -ex 'enable 1.1' -ex run \
  >   -ex bt 2>&1 | grep -vE '^(Loading section|Start address|Transfer rate|Connected to)' |
  >   sed "s|$PWD/./||"
  Breakpoint 1 at 0x80010158: file h.h, line 2. (2 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  \tstop only if x < 3 (esc)
  1.1                     n     0x80010158 in helper at h.h:2
  1.2                     y     0x800101f0 in helper at h.h:2
  
  Breakpoint 1, helper (x=2) at h.h:2
  2\t  return x + 1; (esc)
  #0  helper (x=2) at h.h:2
  #1  0x800101b0 in main () at b.c:3
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  \tstop only if x < 3 (esc)
  \tbreakpoint already hit 1 time (esc)
  1.1                     n     0x80010158 in helper at h.h:2
  1.2                     y     0x800101f0 in helper at h.h:2
  
  Breakpoint 1, helper (x=1) at h.h:2
  2\t  return x + 1; (esc)
  #0  helper (x=1) at h.h:2
  #1  0x80010124 in from_a (x=1) at a.c:2
  #2  0x800101a0 in main () at b.c:3
