A C program's units are read in part when its file is loaded and in full when they are needed.
(Until the debugger reads ELF symbols for this architecture, there is nothing to see.)

  $ cat > prog.c <<'END'
  > static int counter;
  > 
  > static int helper(int x)
  > {
  >   return x + 1;
  > }
  > 
  > int compute(int a, int b)
  > {
  >   int sum = a + b;
  >   counter = helper(sum);
  >   return counter;
  > }
  > 
  > int main(void)
  > {
  >   return compute(1, 2) - 4;
  > }
  > END
  $ yrc -g -T sim.lds prog.c -o prog
  $ zox -nx -batch -ex 'symbol-file prog' -ex 'info sources' 2>&1 | grep -q '^Source files for which' || exit 80
  $ run() { zox -nx -batch -ex 'set width 0' -ex 'symbol-file prog' "$@" 2>&1 | sed "s|$PWD|.|g"; }
  $ only_prog() { grep -o '\./prog\.c' | head -1; }

"info sources" shows the unit as unread, and as read once "list" has needed it; the check of the
partial tables against the full ones finds nothing to say.

  $ run -ex 'info sources' | sed -n '1,2p;/on demand/,$p' | only_prog
  ./prog.c
  $ run -ex 'info sources' | sed -n '/read in:/,/on demand/p' | grep -c prog.c; true
  0
  $ run -ex 'list compute' -ex 'info sources' | sed -n '/read in:/,/on demand/p' | grep -c prog.c
  1
  $ run -ex 'maintenance check-symtabs'

A function is listed around its first line; "list" goes on, "list -" goes back, and ranges take
either end.

  $ run -ex 'list compute' -ex 'list' -ex 'list -'
  4\t{ (esc)
  5\t  return x + 1; (esc)
  6\t} (esc)
  7\t (esc)
  8\tint compute(int a, int b) (esc)
  9\t{ (esc)
  10\t  int sum = a + b; (esc)
  11\t  counter = helper(sum); (esc)
  12\t  return counter; (esc)
  13\t} (esc)
  14\t (esc)
  15\tint main(void) (esc)
  16\t{ (esc)
  17\t  return compute(1, 2) - 4; (esc)
  18\t} (esc)
  4\t{ (esc)
  5\t  return x + 1; (esc)
  6\t} (esc)
  7\t (esc)
  8\tint compute(int a, int b) (esc)
  9\t{ (esc)
  10\t  int sum = a + b; (esc)
  11\t  counter = helper(sum); (esc)
  12\t  return counter; (esc)
  13\t} (esc)
  $ run -ex 'list 3,5' -ex 'list ,2' -ex 'list prog.c:16,' -ex 'list prog.c:helper,5' -ex 'list ,'
  3\tstatic int helper(int x) (esc)
  4\t{ (esc)
  5\t  return x + 1; (esc)
  1\tstatic int counter; (esc)
  2\t (esc)
  16\t{ (esc)
  17\t  return compute(1, 2) - 4; (esc)
  18\t} (esc)
  4\t{ (esc)
  5\t  return x + 1; (esc)
  Two empty args do not say what lines to list.
  $ run -ex 'list nosuch' -ex 'list nosuch.c:3' -ex 'list 40'
  Function "nosuch" not defined.
  No source file named nosuch.c.
  Line number 35 out of range; prog.c has 18 lines.

An unlimited "listsize" lists to the end of the file, from a line, around one, or up to one.

  $ run -ex 'set listsize 0' -ex 'list 15,' -ex 'list 17' -ex 'list ,2' | grep -c .
  24

"info line" gives the code of a line, and "info source" describes the current file.

  $ run -ex 'list compute' -ex 'info line 11' -ex 'info line 14' -ex 'info line 300' -ex 'info source' \
  >   | sed -n '11,$p' | sed 's/0x[0-9a-f]*/ADDR/g'
  Line 11 of "prog.c" starts at address ADDR <compute+48> and ends at ADDR <compute+68>.
  Line 14 of "prog.c" is at address ADDR <main> but contains no code.
  Line number 300 is out of range for "prog.c".
  Current source file is prog.c
  Compilation directory is .
  Located in ./prog.c
  Contains 18 lines.
  Source language is c.
  Compiled with DWARF 2 debugging format.
  Does not include preprocessor macro info.

After the source moves, "list" reports the missing file once; "directory" or a substitution rule
finds it again, and the searches work in it.

  $ mkdir moved && mv prog.c moved/
  $ run -ex 'list compute' -ex 'list compute' -ex "directory $PWD/moved" -ex 'list 11,12' \
  >   -ex 'forward-search counter' -ex 'reverse-search helper'
  4\tprog.c: No such file or directory. (esc)
  \tin prog.c (esc)
  4\tin prog.c (esc)
  11\t  counter = helper(sum); (esc)
  12\t  return counter; (esc)
  Expression not found
  11\t  counter = helper(sum); (esc)
  $ run -ex "set substitute-path $PWD $PWD/moved" -ex 'list 1,1' -ex 'info source' | sed -n '1p;4p'
  1\tstatic int counter; (esc)
  Located in ./moved/prog.c

A program whose file changed since it was read has its symbols read again when it is loaded.

  $ mv moved/prog.c . && yrc -g -T sim.lds prog.c -o prog
  $ zox -nx -batch -ex 'file prog' -ex 'list main' -ex 'shell touch -d @$(( $(date +%s) + 100 )) prog' \
  >   -ex 'target sim' -ex 'load' -ex 'run' -ex 'info source' 2>&1 | grep -e changed -e exited -e current \
  >   | sed "s|$PWD|.|"
  `./prog' has changed; re-reading symbols.
  Program exited normally.
  No current source file.

Locations complete to source files and to symbols.

  $ zox -nx -batch -ex 'file prog' -ex 'complete list comp' -ex 'complete info line hel' \
  >   -ex 'complete list prog' 2>&1
  list compute
  info line helper
  list prog.c
  list program_arguments

Where a frame is selected, the fields of the structures in scope complete too, and so do the
macros in scope and those the user defined.

  $ cat > point.c <<'END'
  > struct point { int px, py; };
  > struct point origin;
  > int main(void) { return origin.px; }
  > END
  $ yrc -g -T sim.lds point.c -o point
  $ zox -nx -batch point -ex 'macro define pmax 2' -ex 'complete print p' -ex 'break main' \
  >   -ex 'target sim' -ex load -ex run -ex 'complete print p' 2>&1 | grep '^print'
  print pmax
  print point
  print point.c
  print program_arguments
  print pmax
  print point
  print point.c
  print program_arguments
  print px
  print py

Macros belong to the C family: in a language without them, such as Fortran, they do not complete.

  $ zox -nx -batch point -ex 'macro define pmax 2' -ex 'set language fortran' \
  >   -ex 'complete print pm' -ex 'set language c' -ex 'complete print pm' 2>&1
  print pmax

"rbreak" sets one breakpoint for each function whose name matches, and shows the function.

  $ zox -nx -batch -ex 'file prog' -ex 'rbreak ^[ch][oe]' 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR: file prog.c, line 10.
  int compute(int, int);
  Breakpoint 2 at ADDR: file prog.c, line 5.
  static int helper(int);

Absolute symbols are listed among the types, as symbols without debugging information.

  $ zox -nx -batch -ex 'file prog' -ex 'info types _gp' -ex 'info variables ^counter$' 2>&1 \
  >   | sed 's/0x[0-9a-f]*/ADDR/'
  All types matching regular expression "_gp":
  
  Non-debugging symbols:
  ADDR  _gp
  All variables matching regular expression "^counter$":
  
  File prog.c:
  static int counter;
