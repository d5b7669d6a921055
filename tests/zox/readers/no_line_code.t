Code that the compiler gives line 0 belongs to no source line, and the debugger says so, rather
than showing it at the line before it, here a line of a function inlined just before. The rows of
line 0 are no statements, like those around them.

  $ cp $SUPPORT/programs/no_line.c nl.c
  $ yrc -g -O2 -T sim.lds nl.c -o nl
  $ yrc -g -O2 -S nl.c -o - | grep -c '\.loc.* 0 [0-9]* is_stmt 0'
  1

Stepping by instructions out of the inlined call, the jump that ends the branch is in no line and
no inlined function; the next instruction with a line shows it again.

  $ zox -nx -batch -ex 'break chain' -ex 'target sim' -ex load -ex run -ex 'stepi 3' \
  >   -ex 'info line *$pc' -ex bt -ex stepi -ex 'info line *$pc' -ex bt -ex stepi \
  >   -ex 'info line *$pc' -ex bt nl 2>&1 | sed -n '/^Breakpoint 1,/,$p'
  Breakpoint 1, chain (a=3, b=4) at nl.c:13
  13\t    int v1 = ratio(v0, a); (esc)
  0x8001010c\t7\t    return w0 ^ w1; (esc)
  Line 7 of "nl.c" starts at address 0x80010108 <chain+8>
     and ends at 0x80010110 <chain+16>.
  #0  0x8001010c in ratio (p1=3, p0=<value optimized out>) at nl.c:7
  #1  chain (a=3, b=4) at nl.c:13
  #2  0x8001014c in main () at nl.c:20
  0x80010110 in chain (a=3, b=4)
  No line number information available for address 0x80010110 <chain+16>
  #0  0x80010110 in chain (a=3, b=4)
  #1  0x8001014c in main () at nl.c:20
  14\t    sink = v1; (esc)
  Line 14 of "nl.c" starts at address 0x8001011c <chain+28>
     and ends at 0x80010124 <chain+36>.
  #0  chain (a=3, b=4) at nl.c:14
  #1  0x8001014c in main () at nl.c:20
