"clone-inferior" adds inferiors with the executable of the one cloned, each in a program space
of its own; "detach inferior" and "kill inferior" need an inferior that runs.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int main(void) { return 0; }\n' > m.c
  $ yrc -g -T sim.lds m.c -o m
  $ zox -nx -batch -ex 'file m' -ex 'maint info program-spaces' -ex 'clone-inferior' \
  >   -ex 'clone-inferior -copies 2 1' -ex 'clone-inferior 1 2' -ex 'clone-inferior -copies -1' \
  >   -ex 'clone-inferior -copies 0' -ex 'clone-inferior 9' -ex 'info inferiors' \
  >   -ex 'maint info program-spaces 3' -ex 'maint info program-spaces 9' -ex 'detach inferior' \
  >   -ex 'kill inferior' -ex 'kill inferior 2' -ex 'detach inferior 7' -ex 'target sim' -ex load \
  >   -ex 'break main' -ex run -ex 'kill inferior 1' -ex 'info inferiors 1' 2>&1 |
  >   grep -v '^\(Load\|Start\|Transfer\|Connected\|Breakpoint\|$\|[0-9]\)'
    Id   Executable        
  * 1    */m  (glob)
  \tBound inferiors: ID 1 (process 0) (esc)
  Added inferior 2.
  Added inferior 3.
  Added inferior 4.
  Invalid argument
  Invalid copies number
  Inferior ID 9 not known.
    Num  Description       Executable        
    4    <null>            */m  (glob)
    3    <null>            */m  (glob)
    2    <null>            */m  (glob)
  * 1    <null>            */m  (glob)
    Id   Executable        
    3    */m  (glob)
  \tBound inferiors: ID 3 (process 0) (esc)
  program space ID 9 not known.
  Requires argument (inferior id to detach)
  Requires argument (inferior id to kill)
  Inferior has no threads.
  Inferior ID 7 not known.
    Num  Description       Executable        
  * 1    <null>            */m  (glob)
