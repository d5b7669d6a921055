The simulator's monitor answers the program's console calls at addresses that no object file
covers. Its entries are leaves that return through $ra, so a backtrace from inside one goes on
to the caller, and a watchpoint on a local of a function that writes to the console stays until
that function's own frame returns.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > p.c <<'END'
  > #include <stdio.h>
  > int show(int n)
  > {
  >   int count = 0;
  >   while (n > 0) {
  >     putchar('0' + n % 10);
  >     fflush(stdout);
  >     count++;
  >     n /= 10;
  >   }
  >   return count;
  > }
  > int main(void)
  > {
  >   return show(42) + show(7);
  > }
  > END
  $ yrc -g -T sim.lds p.c -o p
  $ zox -nx -batch -ex 'file p' -ex 'target sim' -ex load -ex 'break show' -ex run -ex 'watch count' \
  >   -ex continue -ex continue -ex continue 2>&1 | sed -n '/^Watchpoint 2: count/,$p' |
  >   sed -E 's/0x[0-9a-f]+/ADDR/'
  Watchpoint 2: count
  2Watchpoint 2: count
  
  Old value = 0
  New value = 1
  show (n=42) at p.c:9
  9\t    n /= 10; (esc)
  4Watchpoint 2: count
  
  Old value = 1
  New value = 2
  show (n=4) at p.c:9
  9\t    n /= 10; (esc)
  
  Watchpoint 2 deleted because the program has left the block in
  which its expression is valid.
  ADDR in main () at p.c:15
  15\t  return show(42) + show(7); (esc)

A stop inside the monitor shows its callers' frames down to main, and "finish" returns to the
caller, in the run time.

  $ zox -nx -batch -ex 'file p' -ex 'target sim' -ex load -ex 'break *0xbfc00040' -ex run -ex bt \
  >   -ex finish -ex frame 2>&1 | grep -oE '^#[0-9]  (0x[0-9a-f]+ in )?(show|main|\?\?)' |
  >   sed -E 's/#[0-9]  0x[0-9a-f]+ in /#N  ADDR in /; s/^#[0-9]  /#N  /'
  #N  ADDR in ??
  #N  ADDR in show
  #N  ADDR in main
