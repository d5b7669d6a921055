An inlined function whose loop branches back to its first instruction is still running there:
"finish" out of it, or out of the function it is inlined into, goes on to the caller's next line,
and "next" in the loop stays in the loop, each "next" going from the body's line to the loop's
and back, through the inlined code of the line.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/programs/inlined_loop.c loop.c

At -O1 and -Os the loop's back edge is the first instruction of both inlined blocks, and the
breakpoint is there.

  $ for level in -O1 -Os; do
  >   yrc -g $level -T sim.lds loop.c -o loop
  >   zox -nx -batch -ex 'tbreak outer' -ex 'target sim' -ex load -ex run -ex step -ex finish \
  >     -ex 'tbreak outer' -ex run -ex step -ex step -ex finish -ex bt \
  >     -ex 'tbreak outer' -ex run -ex step -ex step -ex next -ex next -ex next -ex next \
  >     -ex 'info frame' loop 2>&1 |
  >     grep -E '^(Temporary breakpoint [0-9],|[a-z_]+ \(|[0-9]+[[:blank:]]|#|Stack level| pc = )' |
  >     sed -E 's/0x800[0-9a-f]+/ADDR/g; s/frame at 0x[0-9a-f]+/frame at SP/'
  > done
  Temporary breakpoint 1, outer (x=-5, y=2) at loop.c:22
  22\t  int r = top(x); (esc)
  top (a=-5) at loop.c:17
  17\t  int r = middle(a, 5); (esc)
  23\t  if (r > y) (esc)
  Temporary breakpoint 2, outer (x=-5, y=2) at loop.c:22
  22\t  int r = top(x); (esc)
  top (a=-5) at loop.c:17
  17\t  int r = middle(a, 5); (esc)
  middle (a=-5, b=5) at loop.c:12
  12\t    a += leaf(a + i); (esc)
  18\t  return r ^ a; (esc)
  #0  top (a=-5) at loop.c:18
  #1  outer (x=-5, y=2) at loop.c:22
  #2  ADDR in main () at loop.c:28
  Temporary breakpoint 3, outer (x=-5, y=2) at loop.c:22
  22\t  int r = top(x); (esc)
  top (a=-5) at loop.c:17
  17\t  int r = middle(a, 5); (esc)
  middle (a=-5, b=5) at loop.c:12
  12\t    a += leaf(a + i); (esc)
  11\t  for (i = 0; i < b; i++) (esc)
  12\t    a += leaf(a + i); (esc)
  11\t  for (i = 0; i < b; i++) (esc)
  12\t    a += leaf(a + i); (esc)
  Stack level 0, frame at SP:
   pc = ADDR in middle (loop.c:12); saved pc ADDR
  Temporary breakpoint 1, outer (x=-5, y=2) at loop.c:22
  22\t  int r = top(x); (esc)
  top (a=-5) at loop.c:17
  17\t  int r = middle(a, 5); (esc)
  23\t  if (r > y) (esc)
  Temporary breakpoint 2, outer (x=-5, y=2) at loop.c:22
  22\t  int r = top(x); (esc)
  top (a=-5) at loop.c:17
  17\t  int r = middle(a, 5); (esc)
  middle (a=-5, b=5) at loop.c:12
  12\t    a += leaf(a + i); (esc)
  18\t  return r ^ a; (esc)
  #0  top (a=-5) at loop.c:18
  #1  outer (x=-5, y=2) at loop.c:22
  #2  ADDR in main () at loop.c:28
  Temporary breakpoint 3, outer (x=-5, y=2) at loop.c:22
  22\t  int r = top(x); (esc)
  top (a=-5) at loop.c:17
  17\t  int r = middle(a, 5); (esc)
  middle (a=-5, b=5) at loop.c:12
  12\t    a += leaf(a + i); (esc)
  11\t  for (i = 0; i < b; i++) (esc)
  12\t    a += leaf(a + i); (esc)
  11\t  for (i = 0; i < b; i++) (esc)
  12\t    a += leaf(a + i); (esc)
  Stack level 0, frame at SP:
   pc = ADDR in middle (loop.c:12); saved pc ADDR

Where the compiler gives the head of an inlined loop to the caller's line, the program leaves the
inlined function there, between two turns of the loop. "finish" stops as soon as it does, in the
middle of the caller's line, rather than going on to where the next turn enters the function
again.

  $ cat > tab.c <<'END'
  > static unsigned tab[16];
  > 
  > static void fill(void)
  > {
  >   for (unsigned i = 0; i < 16; i++) {
  >     unsigned v = i;
  >     for (int j = 0; j < 8; j++)
  >       v = (v & 1) ? (v >> 1) ^ 0xedb88320u : v >> 1;
  >     tab[i] = v;
  >   }
  > }
  > 
  > int main(void)
  > {
  >   fill();
  >   return tab[5] & 1;
  > }
  > END
  $ yrc -g -Os -T sim.lds tab.c -o tab
  $ zox -nx -batch -ex 'tbreak main' -ex 'target sim' -ex load -ex run -ex step -ex finish \
  >   -ex bt -ex 'info line *$pc' tab 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to|$)'
  Temporary breakpoint 1 at 0x80010120: file tab.c, line 15.
  Temporary breakpoint 1, main () at tab.c:15
  15\t  fill(); (esc)
  fill () at tab.c:8
  8\t      v = (v & 1) ? (v >> 1) ^ 0xedb88320u : v >> 1; (esc)
  0x80010118\t14\t{ (esc)
  #0  0x80010118 in main () at tab.c:14
  Line 14 of "tab.c" starts at address 0x80010100 <main>
     and ends at 0x80010120 <main+32>.
