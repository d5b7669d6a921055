The home init file, the local one and the command line's entries run in that order. A failing entry
does not stop the next, and batch mode still succeeds.

  $ mkdir home && export HOME=$PWD/home && umask 022
  $ echo 'echo home\n' > home/.zoxinit
  $ echo 'echo local\n' > .zoxinit
  $ printf '%s\n' 'echo f\n' '# comment' 'bogus' 'echo unreached\n' > f
  $ zox -batch -ex 'echo A\n' -x f -x missing -ex 'echo B\n'
  home
  local
  A
  f
  f:3: Error in sourced command file:
  Undefined command: "bogus".  Try "help".
  B
  $ zox -nx -batch -ex 'quit 3' -ex 'echo unreached\n'
  [3]

One file is not read twice, and a local one that anybody could have written is not read at all.

  $ (cd home && zox -batch)
  home
  $ zox --help | grep -A4 '^At startup'
  At startup, ZOX reads the following init files and executes their commands:
     \* user-specific init file: */home/.zoxinit (glob)
     * local init file: ./.zoxinit
  
  For more information, type "help" from within ZOX, or consult the
  $ chmod o+w .zoxinit && zox -batch
  home
  warning: Not reading ./.zoxinit, which anybody can write to.
  $ rm .zoxinit home/.zoxinit

Commands piped in all run, though the pipe has been closed, and so does a last unfinished line.

An empty line repeats the last command that did not come from a front end.

  $ printf '%s\n' 'echo one\n' '' 'echo t\' 'wo\n' 'server echo three\n' ' ' | zox -q
  (zox) one
  (zox) one
  (zox) two
  (zox) three
  (zox) two
  (zox) quit
  $ printf 'set prompt : \r\necho end\\n' | zox -q
  (zox) : end
  : quit

Front ends get markers around prompts and errors.

  $ echo bogus | zox -q --annotate=2 2>&1 | tr '\032' '^' | grep . | grep -v invalid
  ^^pre-prompt
  (zox) 
  ^^prompt
  ^^post-prompt
  ^^error-begin
  Undefined command: "bogus".  Try "help".
  ^^error
  ^^pre-prompt
  (zox) 
  ^^prompt
  ^^post-prompt
  quit

Options.

  $ zox --version
  KRO zox (ZOX) 1.0.0
  This ZOX was configured as "--host=* --target=mips64-kaldrunex". (glob)
  For bug reporting instructions, please see:
  the Kaldrunex project's issue tracker.
  $ zox -batch -b 0x10 -l soon -ex 'show remotebaud' -ex 'show remotetimeout'
  warning: could not set timeout limit to `soon'.
  Baud rate for remote serial I/O is 16.
  Timeout limit to wait for target to respond is 2.
  $ zox -batch-silent -ex 'echo hidden\n' -ex 'pwd x'
  The "pwd" command does not take an argument: x
  $ zox -batch -xdb -ex '! echo shell' -ex sm -ex 'show pagination' -ex 'help v' -ex 'help va' |
  >   sed -n '1,3p;$p'
  shell
  State of pagination is off.
  List specified function or line.
  Two arguments (separated by a comma) are taken as a range of memory to dump.
  $ zox -batch -dbx -ex 'help file' | head -1
  List specified function or line.
  $ zox -batch -return-child-result
  [255]
  $ echo 'echo x\n' | zox -q -statistics
  Startup time: \d+\.\d{6} (re)
  Startup size: data size \d+ (re)
  (zox) x
  Command execution time: \d+\.\d{6} (re)
  Space used: \d+ \([-+]\d+ for this command\) (re)
  (zox) quit

Mistakes in them are fatal.

  $ for options in --tui --args '-i=klingon' --frob; do zox $options; echo "status $?"; done
  zox: TUI mode is not supported
  status 1
  zox: `--args' specified but no program specified
  status 1
  Interpreter `klingon' unrecognized
  status 1
  zox: unrecognized option '--frob'
  Use `zox --help' for a complete list of options.
  status 1

Quitting while a program runs asks first and names what will become of it; the program is
killed and the exit status is still the one asked for.

  $ printf '\t.text\n\t.globl main\nmain:\tb main\n\tnop\n' > loop.s
  $ as -n32 -o loop.o loop.s && jov -e main -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o loop loop.o
  $ zox -nx -batch loop -ex 'target sim' -ex load -ex 'break *main' -ex run -ex 'quit 4' 2>&1 |
  >   sed -n '/^Breakpoint 1,/,$p'
  Breakpoint 1, 0x80010000 in main ()
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  
  Quit anyway? (y or n) [answered Y; input not from terminal]
  $ zox -nx -batch loop -ex 'target sim' -ex load -ex 'break *main' -ex run -ex 'quit 4' >/dev/null 2>&1
  [4]

The modules register in one fixed order, which shows in the list of languages.

  $ zox -nx -batch -ex 'set language' -ex 'show language' 2>&1
  Requires an argument. Valid arguments are auto, local, unknown, ada, c, c++, asm, minimal, fortran, objective-c, java, modula-2, pascal, scheme.
  The current source language is "auto; currently c".
