A second run on the simulator starts with the memory that the first left: the program's data is
written only by `load`, so a run that changed it changes what the next run does, until the
program is loaded again.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int runs = 5;\nint main(void) {\n  return ++runs;\n}\n' > runs.c
  $ yrc -g -T sim.lds runs.c -o runs
  $ zox -nx -batch runs -ex 'set confirm off' -ex 'target sim' -ex load -ex run -ex run \
  >   -ex 'break 3' -ex run -ex 'print runs' -ex load -ex run -ex 'print runs' -ex continue 2>&1 |
  >   grep -E '^(Program exited|\$)'
  Program exited with code 06.
  Program exited with code 07.
  $1 = 7
  $2 = 5
  Program exited with code 06.
