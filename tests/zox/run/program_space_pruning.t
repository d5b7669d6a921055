A program space that no inferior uses any more goes at the next pruning, which the listing of
program spaces does first; the current one stays.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int main(void) { return 0; }\n' > q.c
  $ yrc -g -T sim.lds q.c -o q
  $ zox -nx -batch -ex 'file q' -ex 'add-inferior -copies 2 -exec q' -ex 'remove-inferior 3' \
  >   -ex 'maint info program-spaces 3' -ex 'maint info program-spaces' -ex 'inferior 2' \
  >   -ex 'remove-inferior 1' -ex 'maint info program-spaces' 2>&1
  Added inferior 2
  Added inferior 3
  program space ID 3 not known.
    Id   Executable        
    2    */q  (glob)
  \tBound inferiors: ID 2 (process 0) (esc)
  * 1    */q  (glob)
  \tBound inferiors: ID 1 (process 0) (esc)
  [Switching to inferior 2 [process 0] (*/q)] (glob)
    Id   Executable        
  * 2    */q  (glob)
  \tBound inferiors: ID 2 (process 0) (esc)
