A breakpoint in the delay slot of a taken call traps with the pc still on the call, so that
resuming runs both again. The stop is that breakpoint's, whether the program was continuing or
stepping over the line, and going on from it runs the call once and reaches the end.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > twice.c <<'END'
  > int twice(int n) { return n + n; }
  > int main(void) {
  >   int a = twice(3);
  >   int b = twice(a);
  >   return b - 11;
  > }
  > END
  $ yrc -g -T sim.lds twice.c -o twice
  $ zox -nx -batch -ex 'file twice' -ex 'x/2i main+40' 2>&1 | sed -E 's/^ +0x[0-9a-f]+ //'
  <main+40>:\tjal\t0x80010100 <twice> (esc)
  <main+44>:\tnop (esc)
  $ zox -nx -batch -ex 'file twice' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'break *main+44' -ex continue -ex 'info breakpoints 2' -ex continue 2>&1 |
  >   grep -E '^(Breakpoint 2,|Program|2 |.*already hit)'
  Breakpoint 2, 0x80010168 in main () at twice.c:4
  2       breakpoint     keep y   0x8001016c in main at twice.c:4
  \tbreakpoint already hit 1 time (esc)
  Program exited with code 01.
  $ zox -nx -batch -ex 'file twice' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'break *main+44' -ex next -ex next -ex next -ex 'print a' 2>&1 |
  >   grep -E '^(Breakpoint 2,|[0-9][[:space:]]|\$)'
  3\t  int a = twice(3); (esc)
  4\t  int b = twice(a); (esc)
  Breakpoint 2, 0x80010168 in main () at twice.c:4
  4\t  int b = twice(a); (esc)
  5\t  return b - 11; (esc)
  $1 = 6
