With "set target-async on" the remote target runs the program in the background: the line joins
the event loop, and its stop replies are handled when they come. A foreground command still
waits for its stop before the next command runs, so scripts and -ex sessions read as without it.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int g;\nint main(void) { return g; }\n' > w.c
  $ yrc -g -T sim.lds w.c -o w
  $ zox -nx -batch -ex 'set width 0' -ex 'file w' -ex 'set target-async on' -ex 'show target-async' \
  >   -ex "target remote | python3 $SUPPORT/scripted_stub.py --watch-before 5" \
  >   -ex 'watch g if g == 3' -ex continue -ex 'print g' -ex continue -ex 'print $_exitcode' \
  >   2>&1 | sed 2,4d
  Controlling the inferior in asynchronous mode is on.
  Hardware watchpoint 1: g
  
  Old value = 2
  New value = 3
  _start \(\) at .*/crti.S:13 (re)
  13\t\tlui\t$sp, 0x8080 (esc)
  $1 = 3
  
  Program exited normally.
  $2 = 0

At the terminal, "continue &" gives the prompt back at once while the program runs. Commands
that need no stub work meanwhile, those that do are refused, and so are the registers of the
running program, whose last stop is past. "interrupt" sends the stub the interrupt byte: the stop
is reported when it comes, and says nothing of the language, which the first stop set already.
A foreground "continue" is stopped by the interrupt key once the stub has been told to go on.

  $ session() { python3 -c "from terminal import *; import os; $(cat)"; }
  $ session <<'END'
  > zox = debugger('w')
  > zox.command('set target-async on')
  > zox.command('target remote | python3 %s/scripted_stub.py --runs' % os.environ['SUPPORT'])
  > for line in ('continue &', 'print 1 + 1', 'x/wx &g', 'print $pc'):
  >     print(zox.command(line))
  > zox.send('interrupt\n')
  > zox.expect('Program received signal ')
  > print(zox.expect('\n'))
  > zox.expect('0x8080\n')
  > print(zox.command('print $pc'))
  > zox.command('set debug remote 1')
  > zox.send('continue\n')
  > zox.expect('Sending packet: $c#')
  > zox.send(control('c'))
  > zox.expect('Program received signal ')
  > print(zox.expect('\n'))
  > zox.expect(PROMPT)
  > zox.command('set debug remote 0')
  > print(zox.command('print $pc'))
  > END
  Continuing.
  $1 = 2
  0x80010d60 <g>:\tCannot execute this command while the target is running. (esc)
  Target is executing.
  SIGINT, Interrupt.
  $2 = (void (*)()) 0x80010020 <_start>
  SIGINT, Interrupt.
  $3 = (void (*)()) 0x80010020 <_start>
