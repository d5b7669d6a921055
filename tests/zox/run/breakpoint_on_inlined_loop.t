A breakpoint where inlined functions begin is reported in the function they are inlined into,
however the program came to it: by "continue", or by "until" or "next" when a loop's back edge
inside the inlined code branches to it. "step" then enters the inlined calls one at a time.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/programs/inlined_loop.c loop.c

At -O1 and -Os the breakpoint on outer is the first instruction of both inlined blocks, where
the loop branches back.

  $ for level in -O1 -Os; do
  >   yrc -g $level -T sim.lds loop.c -o loop
  >   for how in continue until next; do
  >     zox -nx -batch -ex 'break outer' -ex 'target sim' -ex load -ex run -ex $how -ex 'bt 1' \
  >       -ex step loop 2>&1 | grep -E '^(Breakpoint 1,|#0|[a-z_]+ \()' | sed 1d
  >   done
  > done
  Breakpoint 1, outer (x=-5, y=2) at loop.c:22
  #0  outer (x=-5, y=2) at loop.c:22
  top (a=-5) at loop.c:17
  Breakpoint 1, outer (x=-5, y=2) at loop.c:22
  #0  outer (x=-5, y=2) at loop.c:22
  top (a=-5) at loop.c:17
  Breakpoint 1, outer (x=-5, y=2) at loop.c:22
  #0  outer (x=-5, y=2) at loop.c:22
  top (a=-5) at loop.c:17
  Breakpoint 1, outer (x=-5, y=2) at loop.c:22
  #0  outer (x=-5, y=2) at loop.c:22
  top (a=-5) at loop.c:17
  Breakpoint 1, outer (x=-5, y=2) at loop.c:22
  #0  outer (x=-5, y=2) at loop.c:22
  top (a=-5) at loop.c:17
  Breakpoint 1, outer (x=-5, y=2) at loop.c:22
  #0  outer (x=-5, y=2) at loop.c:22
  top (a=-5) at loop.c:17
