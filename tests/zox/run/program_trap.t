A `break` that the program executes itself traps on every run of it, since the simulator leaves
the pc on it. While stepping, whether over a line or under a software watchpoint, that trap is a
signal the program received and stops there, rather than the end of a step that would be taken
again for ever. Moving the pc past it lets the program go on.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > trap.c <<'END'
  > int counter;
  > int main(void) {
  >   counter = 1;
  >   __asm__ volatile("break 7");
  >   counter = 2;
  >   return counter - 2;
  > }
  > END
  $ yrc -g -T sim.lds trap.c -o trap
  $ zox -nx -batch -ex 'file trap' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex next -ex next -ex stepi -ex 'x/i $pc' -ex 'set $pc = $pc + 4' -ex next -ex 'print counter' 2>&1 |
  >   sed -n '/^Breakpoint 1,/,$p' | sed -E 's/0x[0-9a-f]+ <main\+[0-9]+>/ADDR/'
  Breakpoint 1, main () at trap.c:3
  3\t  counter = 1; (esc)
  4\t  __asm__ volatile("break 7"); (esc)
  
  Program received signal SIGTRAP, Trace/breakpoint trap.
  main () at trap.c:4
  4\t  __asm__ volatile("break 7"); (esc)
  
  Program received signal SIGTRAP, Trace/breakpoint trap.
  main () at trap.c:4
  4\t  __asm__ volatile("break 7"); (esc)
  => ADDR:\tbreak\t0x7 (esc)
  5\t  counter = 2; (esc)
  $1 = 1
  $ zox -nx -batch -ex 'file trap' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'set can-use-hw-watchpoints 0' -ex 'watch counter' -ex continue -ex continue \
  >   -ex 'set $pc = $pc + 4' -ex continue -ex continue 2>&1 | grep -E '^(Program|Old|New)'
  Old value = 0
  New value = 1
  Program received signal SIGTRAP, Trace/breakpoint trap.
  Old value = 1
  New value = 2
  Program exited normally.

A loop that branches to itself also leaves the pc where it was after each step; `stepi` there is
an ordinary step.

  $ cat > spin.c <<'END'
  > int counter;
  > int main(void) {
  >   counter = 1;
  >   __asm__ volatile("1: b 1b\n nop");
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds spin.c -o spin
  $ zox -nx -batch -ex 'file spin' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex next -ex stepi -ex stepi -ex 'x/i $pc' 2>&1 | sed -n '/^Breakpoint 1,/,$p' |
  >   sed -E 's/0x[0-9a-f]+ <main\+[0-9]+>/ADDR/g'
  Breakpoint 1, main () at spin.c:3
  3\t  counter = 1; (esc)
  4\t  __asm__ volatile("1: b 1b\\n nop"); (esc)
  4\t  __asm__ volatile("1: b 1b\\n nop"); (esc)
  4\t  __asm__ volatile("1: b 1b\\n nop"); (esc)
  => ADDR:\tb\tADDR (esc)
     ADDR:\tnop (esc)
