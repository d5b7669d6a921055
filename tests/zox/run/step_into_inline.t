At the call of a function inlined on the current line, "step" goes into the inlined body, which
shows as a frame of its own; "next" goes over it to the next line.

The program always inlines inner (lines 2 to 5) into outer, at line 7.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/programs/inlined_call.c inl.c
  $ yrc -g -O1 -T sim.lds inl.c -o inl
  $ run() { zox -nx -batch -ex 'file inl' -ex 'target sim' -ex load -ex 'break outer' -ex run "$@" 2>&1 |
  >   sed -n '/^Breakpoint 1,/,$p' | sed -E 's/0x[0-9a-f]+/ADDR/'; }
  $ run -ex step -ex bt
  Breakpoint 1, outer (y=4) at inl.c:7
  7\t  int r = inner(y + 1); (esc)
  inner (x=5) at inl.c:3
  3\t  sink = x; (esc)
  #0  inner (x=5) at inl.c:3
  #1  outer (y=4) at inl.c:7
  #2  ADDR in main () at inl.c:11
  $ run -ex next -ex bt
  Breakpoint 1, outer (y=4) at inl.c:7
  7\t  int r = inner(y + 1); (esc)
  9\t  return r; (esc)
  #0  outer (y=4) at inl.c:9
  #1  ADDR in main () at inl.c:11
