With breakpoints always inserted, a breakpoint at a place that already holds a planted one (or
a tracepoint, which is never planted) is an ordinary breakpoint: reads show the program's own
instruction, the lower-numbered one stops, and when it goes the other takes over its planted
instruction. Once all are deleted the code is the program's again.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > m.c <<'END'
  > int total;
  > void f(int i) {
  >   total += i;
  > }
  > int main(void) {
  >   int i;
  >   for (i = 0; i < 10; i++)
  >     f(i);
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds m.c -o m
  $ zox -nx -batch m -ex 'target sim' -ex load -ex 'set breakpoint always-inserted on' \
  >   -ex 'show breakpoint always-inserted' -ex 'trace f' -ex 'break main' -ex run -ex 'break f' \
  >   -ex 'break f' -ex 'x/x 0x80010118' -ex continue -ex 'delete 3' -ex continue -ex delete \
  >   -ex 'x/x 0x80010118' -ex 'set breakpoint always-inserted auto' \
  >   -ex 'show breakpoint always-inserted' 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to)'
  Always inserted breakpoint mode is on.
  Tracepoint 1 at 0x80010118: file m.c, line 3.
  Breakpoint 2 at 0x8001015c: file m.c, line 7.
  
  Breakpoint 2, main () at m.c:7
  7\t  for (i = 0; i < 10; i++) (esc)
  Breakpoint 3 at 0x80010118: file m.c, line 3.
  Breakpoint 4 at 0x80010118: file m.c, line 3.
  0x80010118 <f+24>:\t0x8fc3000c (esc)
  
  Breakpoint 3, f (i=0) at m.c:3
  3\t  total += i; (esc)
  
  Breakpoint 4, f (i=1) at m.c:3
  3\t  total += i; (esc)
  0x80010118 <f+24>:\t0x8fc3000c (esc)
  Always inserted breakpoint mode is auto (currently off).
