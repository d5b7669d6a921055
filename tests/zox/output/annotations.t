At level 2 a value in the history is announced with "*" when it can be dereferenced and "-"
otherwise; at level 3 only the markers of events remain.

  $ zox -nx -batch --annotate=2 -ex 'print (int *) 0' -ex 'print (void *) 0' -ex 'print 1' 2>&1 |
  >   tr '\032' '^' | grep '^^^'
  ^^value-history-begin 1 *
  ^^value-history-value
  ^^value-history-end
  ^^value-history-begin 2 -
  ^^value-history-value
  ^^value-history-end
  ^^value-history-begin 3 -
  ^^value-history-value
  ^^value-history-end
  $ zox -nx -batch --annotate=3 -ex 'print (int *) 0' -ex 'print nosuch' 2>&1 | tr '\032' '^'
  $1 = (int *) 0x0
  
  ^^error-begin
  No symbol table is loaded.  Use the "file" command.
  
  ^^error

An escape sequence names a character of the program's character set, which must exist in the
debugger's.

  $ zox -nx -batch -ex 'echo [\101]\n' -ex 'set target-charset EBCDIC-US' -ex 'echo [\n]' 2>&1
  [A]
  [The escape sequence `
  ' is equivalent to plain `
  ', which has no equivalent
  in the `EBCDIC-US' character set.

Deleting a breakpoint reports that the breakpoints changed only when level 2 came from the
command line; creating one always does.

  $ printf '\t.text\n\t.globl main\nmain:\tb main\n\tnop\n' > loop.s
  $ as -n32 -o loop.o loop.s && jov -e main -o loop loop.o
  $ zox -nx -batch --annotate=2 loop -ex 'break *main' -ex 'delete 1' 2>&1 | tr '\032' '^'
  
  ^^breakpoints-invalid
  Breakpoint 1 at 0x10000090
  
  ^^breakpoints-invalid
  $ zox -nx -batch loop -ex 'set annotate 2' -ex 'break *main' -ex 'delete 1' 2>&1 | tr '\032' '^'
  
  ^^breakpoints-invalid
  Breakpoint 1 at 0x10000090

A stop shows the source position: alone in the short form with --fullname, framed by the markers
of the run and the frame at level 2.

  $ printf 'int main(void)\n{\n  return 0;\n}\n' > s.c
  $ yrc -g -T sim.lds s.c -o s
  $ stop() { zox -nx -batch "$@" s -ex 'target sim' -ex load -ex 'break main' -ex run 2>&1 |
  >   tr '\032' '^' | sed "s|$PWD|DIR|; s/0x[0-9a-f]*/ADDR/" | sed -n '/^Breakpoint 1,/,$p'; }
  $ stop --fullname
  Breakpoint 1, main () at s.c:3
  ^^DIR/s.c:3:17:beg:ADDR
  $ stop --annotate=2 | grep -c '^^^frame-source'
  5
  $ stop --annotate=3 | grep '^^^'
  ^^frame-begin 0 ADDR
  ^^source DIR/s.c:3:17:beg:ADDR
  ^^stopped
