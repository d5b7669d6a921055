Code without debugging information that the linker puts between the start files' code is listed
as non-debugging symbols, though the start files' units reach over it.

  $ cat > main.c <<'END'
  > int helper(int);
  > int main(void) { return helper(2); }
  > END
  $ cat > helper.c <<'END'
  > int hidden_total;
  > static int twice(int x) { return 2 * x; }
  > int helper(int x) { hidden_total += x; return twice(x) + 1; }
  > END
  $ yrc -c helper.c -o helper.o
  $ yrc -g -T sim.lds main.c helper.o -o prog
  $ run() { zox -nx -batch -ex 'set width 0' prog "$@" 2>&1 | sed 's/0x[0-9a-f]\{8\}/ADDRESS/g'; }

  $ run -ex 'info functions helper' -ex 'info functions ^tw'
  All functions matching regular expression "helper":
  
  Non-debugging symbols:
  ADDRESS  helper
  All functions matching regular expression "^tw":
  
  Non-debugging symbols:
  ADDRESS  twice
  $ run -ex 'info variables hidden'
  All variables matching regular expression "hidden":
  
  Non-debugging symbols:
  ADDRESS  hidden_total
  $ run -ex 'rbreak ^helper'
  Breakpoint 1 at ADDRESS
  <function, no debug info> helper;

Looking for them reads none of the start files' units.

  $ run -ex 'info functions helper' -ex 'info sources' | sed -n '/read in:/,/on demand/p' |
  > grep -c 'crt[in]\.S'; true
  0

Nor does it matter when a start file's unit has been read in full: its blocks too reach over the
code that is none of its own.

  $ run -ex 'list crtn.S:1,1' -ex 'info sources' -ex 'info functions helper' -ex 'rbreak ^helper' > out
  $ sed -n '/read in:/,/on demand/p' out | grep -c 'crtn\.S'
  1
  $ sed -n '/^All functions/,$p' out
  All functions matching regular expression "helper":
  
  Non-debugging symbols:
  ADDRESS  helper
  Breakpoint 1 at ADDRESS
  <function, no debug info> helper;
