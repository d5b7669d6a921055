Catchpoints. The simulator reports no forks or execs, so those catchpoints are made and listed but
disabled with a warning when the program starts; an exception catchpoint is a breakpoint on the
run time's throw function and is pending until the function is known.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > thr.c <<'END'
  > void __cxa_throw(void) {}
  > int main(void) {
  >   __cxa_throw();
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds thr.c -o thr

  $ zox -nx -batch -ex 'catch' -ex 'tcatch' -ex 'catch fork' -ex 'tcatch vfork' \
  >   -ex 'catch fork if x > 1' -ex 'catch exec junk' -ex 'catch exec' -ex 'catch syscall' \
  >   -ex 'catch throw' -ex 'tcatch catch' -ex 'catch nosuch' -ex 'info breakpoints' 2>&1
  Catch requires an event name.
  Catch requires an event name.
  Catchpoint 1 (fork)
  Catchpoint 2 (vfork)
  Catchpoint 3 (fork)
  Junk at end of arguments.
  Catchpoint 4 (exec)
  The feature 'catch syscall' is not supported on this architeture yet.
  No symbol table is loaded.  Use the "file" command.
  Catchpoint 5 (throw)
  No symbol table is loaded.  Use the "file" command.
  Temporary catchpoint 6 (catch)
  Undefined catch command: "nosuch".  Try "help catch".
  Num     Type           Disp Enb Address    What
  1       catchpoint     keep y              fork
  2       catchpoint     del  y              vfork
  3       catchpoint     keep y              fork
  \tstop only if x > 1 (esc)
  4       catchpoint     keep y              exec
  5       breakpoint     keep y   <PENDING>  exception throw
  6       breakpoint     del  y   <PENDING>  exception catch

"catch throw" stops in the throw function; "catch fork" is disabled when the program starts.

  $ zox -nx -batch -ex 'file thr' -ex 'catch throw' -ex 'catch fork' -ex 'target sim' -ex load \
  >   -ex run -ex 'info breakpoints' 2>&1 | grep -vE '^(Loading section|Start address|Transfer rate|Connected to)' |
  >   sed -E 's/0x[0-9a-f]+/ADDR/g'
  warning: inserting catchpoint 2: You can't do that when your target is `sim'
  Catchpoint 1 (throw)
  Catchpoint 2 (fork)
  Catchpoint 1 (exception thrown), __cxa_throw () at thr.c:1
  1\tvoid __cxa_throw(void) {} (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR exception throw
  \tbreakpoint already hit 1 time (esc)
  2       catchpoint     keep n              fork
