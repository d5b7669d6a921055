A C program compiled for the simulator: stop in main, step into the recursive function, step over
a line, finish the call with its value, and run to the end. How frames are printed is the
stack's own business, so only the lines of run control are kept here.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/../../examples/fact.c fact.c
  $ yrc -g -T sim.lds fact.c -o fact
  $ zox -nx -batch -ex 'file fact' -ex 'target sim' -ex load -ex 'break main' -ex run -ex step \
  >   -ex 'info program' -ex next -ex finish -ex continue -ex 'print $_exitcode' 2>&1 |
  >   grep -E '^(Breakpoint [0-9]+ at|It stopped|Value returned|Program exited|\$)' | sed -E 's/0x[0-9a-f]+/ADDR/'
  Breakpoint 1 at ADDR: file fact.c, line 8.
  It stopped after being stepped.
  Value returned is $1 = 24
  Program exited with code 012.
  $2 = 10

A breakpoint in the function stops each call, deeper ones first, and reports the first of the
breakpoints there; a temporary one goes at its first stop.

  $ zox -nx -batch -ex 'file fact' -ex 'target sim' -ex load -ex 'break fact' -ex 'tbreak fact' \
  >   -ex run -ex continue -ex continue -ex 'info breakpoints' -ex 'delete' -ex finish 2>&1 |
  >   grep -E '^(Temporary breakpoint|Breakpoint|Value returned|[0-9]+ +breakpoint|[[:space:]]breakpoint)' |
  >   sed -E 's/ at 0x[0-9a-f]+: / at /; s/^(Breakpoint [0-9]+),.*/\1/; s/ +0x[0-9a-f]+ +/ /'
  Breakpoint 1 at file fact.c, line 2.
  Temporary breakpoint 2 at file fact.c, line 2.
  Breakpoint 1
  Breakpoint 1
  Breakpoint 1
  1       breakpoint     keep y in fact at fact.c:2
  \tbreakpoint already hit 3 times (esc)
  Value returned is $1 = 2

Registers are read in the frame of the stop: a user register by name, a group by a prefix of its
name, and words that name neither are refused.

  $ zox -nx -batch -ex 'info registers' -ex 'file fact' -ex 'target sim' -ex load -ex 'break fact' \
  >   -ex run -ex 'info registers pc' -ex 'info registers $' -ex 'info registers bogus' 2>&1 |
  >   grep -E '^(The program|pc|Missing|Invalid)' | sed -E 's/0x[0-9a-f]+/ADDR/'
  The program has no registers now.
  pc: ADDR
  Missing register name
  Invalid register `bogus'

Functions of the program are called from expressions; a call that stops at a breakpoint inside
the function is abandoned and leaves the program there.

  $ cat > calls.c <<'END'
  > int add(int a, int b) { return a + b; }
  > int fact(int n) { return n <= 1 ? 1 : n * fact(n - 1); }
  > int main(void) { return add(2, 3) + fact(3) - 11; }
  > END
  $ yrc -g -T sim.lds calls.c -o calls
  $ zox -nx -batch -ex 'file calls' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'print add(2, 3)' -ex 'print fact(5)' -ex 'print add(1)' -ex 'break fact' \
  >   -ex 'print fact(2)' -ex 'delete' -ex continue 2>&1 | grep -E '^(\$|Too|The program|Evaluation|\(fact|When|Program)'
  $1 = 5
  $2 = 120
  Too few arguments in function call.
  The program being debugged stopped while in a function called from ZOX.
  Evaluation of the expression containing the function
  (fact) will be abandoned.
  When the function is done executing, ZOX will silently stop.

A call that returns leaves no trace on the stack, and the program goes on from where it stopped.

  $ zox -nx -batch -ex 'file calls' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'print add(2, 3)' -ex backtrace -ex continue 2>&1 | grep -E '^(\$|#|Program)'
  $1 = 5
  #0  main () at calls.c:3
  Program exited normally.

Lines are located by their code: a breakpoint on a line, advance and until to a line, and a line
without code.

  $ zox -nx -batch -ex 'file fact' -ex 'target sim' -ex load -ex 'break 4' -ex 'break 99' \
  >   -ex 'delete' -ex 'break main' -ex run -ex 'advance 4' -ex 'until 5' -ex 'info program' 2>&1 |
  >   grep -E '^(Breakpoint [0-9]+ at|No line|fact|It stopped)' | sed -E 's/0x[0-9a-f]+/ADDR/'
  Breakpoint 1 at ADDR: file fact.c, line 4.
  No line 99 in file "fact.c".
  Breakpoint 2 at ADDR: file fact.c, line 8.
  fact (n=4) at fact.c:4
  fact (n=4) at fact.c:5
  It stopped at a breakpoint that has since been deleted.

A command applied to threads runs in each one named, here the simulator's only thread; and the
disassembly of a function can show each source line above its instructions.

  $ zox -nx -batch -ex 'file fact' -ex 'target sim' -ex load -ex 'break fact' -ex run -ex continue \
  >   -ex 'thread apply all print n' -ex 'thread apply 1 2 print n' -ex 'thread apply 1' \
  >   -ex 'disassemble /m fact' 2>&1 |
  >   sed -n -E '/^(Thread|\$[0-9]|Please|warning)/p; /^Dump/,/^End/{/^[0-9]\t|jal/p}' |
  >   sed -E 's/0x[0-9a-f]+/ADDR/g'
  Thread 1 (Thread <main>):
  $1 = 3
  Thread 1 (Thread <main>):
  $2 = 3
  warning: Unknown thread 2.
  Please specify a command following the thread ID list
  1\tint fact(int n) { (esc)
  2\t  if (n <= 1) (esc)
  3\t    return 1; (esc)
  4\t  return n * fact(n - 1); (esc)
     ADDR <+80>:\tjal\tADDR <fact> (esc)
  5\t} (esc)

A line number held in a convenience variable or in the value history is a line of the default
source file, chosen when needed as for a plain number; without symbols there is no such line.

  $ zox -nx -batch -ex 'file fact' -ex 'set var $n = 4' -ex 'break $n' -ex 'print 9' -ex 'info line $' \
  >   -ex 'print 1.5' -ex 'break $' -ex 'set var $f = 1.5' -ex 'break $f' 2>&1 | sed -E 's/0x[0-9a-f]+/ADDR/g'
  Breakpoint 1 at ADDR: file fact.c, line 4.
  $1 = 9
  Line 9 of "fact.c" starts at address ADDR <main+36>
     and ends at ADDR.
  $2 = 1.5
  History values used in line specs must have integer values.
  Convenience variables used in line specs must have integer values.
  $ zox -nx -batch -ex 'set var $n = 4' -ex 'break $n' 2>&1
  No symbol table is loaded.  Use the "file" command.

With the dbx command set "func" selects the innermost frame of a function that is on the stack.

  $ zox -nx -batch -dbx fact -ex 'target sim' -ex load -ex 'break fact if n == 1' -ex run \
  >   -ex 'func main' -ex 'func fact' -ex 'func nosuch' -ex 'func' -ex 'func fact.c:9' 2>&1 |
  >   grep -E '^(#|Function|.fact)' | sed -E 's/0x[0-9a-f]+/ADDR/g'
  #4  ADDR in main () at fact.c:8
  #0  fact (n=1) at fact.c:2
  Function "nosuch" not defined.
  'fact.c:9' not within current stack frame.

"edit" runs the editor that EDITOR names at the line of a function, a line or an address; the
file's name reaches it whole, whatever characters it has.

  $ EDITOR=echo zox -nx -batch fact -ex 'edit fact' -ex 'edit 9' -ex 'edit *fact' \
  >   -ex 'edit nosuch' 2>&1 | sed -E "s|$PWD|DIR|; s/0x[0-9a-f]+/ADDR/"
  +1 DIR/fact.c
  +9 DIR/fact.c
  ADDR is in fact (fact.c:1).
  +1 DIR/fact.c
  Function "nosuch" not defined.
  $ cp fact.c "it's \$(touch x).c" && yrc -g -T sim.lds "it's \$(touch x).c" -o q
  $ EDITOR=echo zox -nx -batch q -ex 'edit main' 2>&1 | sed "s|$PWD|DIR|"; ls x
  +7 DIR/it's $(touch x).c
  ls: cannot access 'x': No such file or directory
  [2]
