Through an extended stub the program can be let go and taken again: after "detach" the inferior
has no process and no threads while the program runs on to its end, "attach" then takes the
program again from its start, and after "kill" the next "run" starts it afresh.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/programs/sum.c sum.c
  $ yrc -g -T sim.lds sum.c -o sum
  $ zox -nx -batch -ex 'set width 0' -ex 'file sum' -ex 'target extended-remote | stub sum' -ex 'break add' -ex run \
  >   -ex continue -ex detach -ex 'info inferiors' -ex 'info threads' -ex 'attach 1' -ex 'bt 1' \
  >   -ex continue -ex kill -ex 'info inferiors' -ex run -ex 'print total' 2>&1 |
  >   grep -E '^(Breakpoint [0-9],|\*|#0|\$|Remote|Don)'
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  Breakpoint 1, add (a=0, b=1) at sum.c:2
  * 1    <null>            */sum  (glob)
  #0  _start () at */platform/runtime/start/crti.S:13 (glob)
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  * 1    <null>            */sum  (glob)
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  $1 = 0
