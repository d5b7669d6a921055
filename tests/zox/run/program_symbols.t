Each program space keeps its own program's symbols: reading a program into a new inferior leaves
those of the others as they were, and each inferior finds its own.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int one(void) { return 1; }\nint main(void) { return one(); }\n' > a.c
  $ printf 'int two(void) { return 2; }\nint main(void) { return two(); }\n' > b.c
  $ yrc -g -T sim.lds a.c -o a && yrc -g -T sim.lds b.c -o b
  $ zox -nx -batch a -ex 'add-inferior -exec b' -ex 'print one' -ex 'info functions ^one$' \
  >   -ex 'inferior 2' -ex 'print two' -ex 'print one' -ex 'inferior 1' -ex 'print main' 2>&1
  Added inferior 2
  $1 = {int (void)} 0x80010100 <one>
  All functions matching regular expression "^one$":
  
  File a.c:
  int one(void);
  [Switching to inferior 2 [process 0] (*/b)] (glob)
  $2 = {int (void)} 0x80010100 <two>
  No symbol "one" in current context.
  [Switching to inferior 1 [process 0] (*/a)] (glob)
  $3 = {int (void)} 0x80010130 <main>

A clone reads the same program's symbols into its own space.

  $ zox -nx -batch a -ex clone-inferior -ex 'inferior 2' -ex 'print one' 2>&1
  Added inferior 2.
  [Switching to inferior 2 [process 0] (*/a)] (glob)
  $1 = {int (void)} 0x80010100 <one>
