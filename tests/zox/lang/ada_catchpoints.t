Ada exception and assertion catchpoints break on the run time's routines.  C stands in for
both the program and the run time: the run time's source is "a-except.adb", as the run time's
files are named, so a stop shows the first frame of the program instead.  The exception's data
is a record whose "full_name" is the exception's name.

  $ cat > a-except.adb <<'RUNTIME'
  > struct exception_data { char not_handled_by_others; char lang; int name_length; char *full_name; };
  > struct exception_data constraint_error = {0, 'A', 16, "CONSTRAINT_ERROR"};
  > struct exception_data program_error = {0, 'A', 13, "PROGRAM_ERROR"};
  > int raised;
  > void __brult_debug_raise_exception(struct exception_data *e) { raised++; }
  > void __brult_unhandled_exception(struct exception_data *e) { raised++; }
  > void __brult_debug_raise_assert_failure(char *message) { raised++; }
  > RUNTIME
  $ cat > main.c <<'PROGRAM'
  > struct exception_data { char not_handled_by_others; char lang; int name_length; char *full_name; };
  > extern struct exception_data constraint_error, program_error;
  > struct exception_data pkg__my_error = {0, 'A', 12, "PKG.MY_ERROR"};
  > struct exception_data pkg__constraint_error = {0, 'A', 20, "PKG.CONSTRAINT_ERROR"};
  > void __brult_debug_raise_exception(struct exception_data *e);
  > void __brult_unhandled_exception(struct exception_data *e);
  > void __brult_debug_raise_assert_failure(char *message);
  > void adainit(void) {}
  > void raise(struct exception_data *e) {
  >   __brult_debug_raise_exception(e);
  > }
  > int main(void) {
  >   adainit();
  >   raise(&pkg__my_error);
  >   raise(&pkg__constraint_error);
  >   raise(&constraint_error);
  >   __brult_debug_raise_assert_failure("main.c:17");
  >   __brult_unhandled_exception(&program_error);
  >   return 0;
  > }
  > PROGRAM
  $ yrc -g -T sim.lds main.c -x c a-except.adb -o prog
  $ run() {
  >   zox -nx -batch "$@" 2>&1 | grep -vE '^(Loading section|Start address|Transfer rate|Connected to)'
  > }

Every exception, one exception of the program, one of package Standard (not the program's own
of that name), unhandled exceptions and failed assertions.  The condition that selects one
exception is the catchpoint's own and is not listed.  Words after the commands are refused.

  $ run prog -ex 'catch exception' -ex 'catch exception pkg.my_error' \
  >   -ex 'tcatch exception constraint_error' -ex 'catch exception unhandled' -ex 'catch assert' \
  >   -ex 'catch exception a b' -ex 'catch assert now' -ex 'info breakpoints' \
  >   -ex 'print $bpnum' | sed -E 's/0x[0-9a-f]+/ADDR/'
  Catchpoint 1: all Ada exceptions
  Catchpoint 2: `pkg.my_error' Ada exception
  Catchpoint 3: `constraint_error' Ada exception
  Catchpoint 4: unhandled Ada exceptions
  Catchpoint 5: failed Ada assertions
  Junk at end of expression
  Junk at end of arguments.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR all Ada exceptions
  2       breakpoint     keep y   ADDR `pkg.my_error' Ada exception
  3       breakpoint     del  y   ADDR `constraint_error' Ada exception
  4       breakpoint     keep y   ADDR unhandled Ada exceptions
  5       breakpoint     keep y   ADDR failed Ada assertions
  $1 = 5

A named catchpoint stops only for its exception; each stop names the exception and shows the
program's frame that raised it, not the run time's.

  $ run prog -ex 'set width 0' -ex 'target sim' -ex load -ex 'catch exception pkg.my_error' \
  >   -ex 'catch exception constraint_error' -ex 'catch exception unhandled' -ex 'catch assert' \
  >   -ex run -ex frame -ex continue -ex continue -ex continue -ex continue \
  >   | sed -E 's/0x[0-9a-f]+/ADDR/g'
  Catchpoint 1: `pkg.my_error' Ada exception
  Catchpoint 2: `constraint_error' Ada exception
  Catchpoint 3: unhandled Ada exceptions
  Catchpoint 4: failed Ada assertions
  
  Catchpoint 1, PKG.MY_ERROR at ADDR in raise (e=ADDR) at main.c:10
  10\t  __brult_debug_raise_exception(e); (esc)
  #1  ADDR in raise (e=ADDR) at main.c:10
  10\t  __brult_debug_raise_exception(e); (esc)
  
  Catchpoint 2, CONSTRAINT_ERROR at ADDR in raise (e=ADDR) at main.c:10
  10\t  __brult_debug_raise_exception(e); (esc)
  
  Catchpoint 4, failed assertion at ADDR in main () at main.c:17
  17\t  __brult_debug_raise_assert_failure("main.c:17"); (esc)
  
  Catchpoint 3, unhandled PROGRAM_ERROR at ADDR in main () at main.c:18
  18\t  __brult_unhandled_exception(&program_error); (esc)
  
  Program exited normally.

The older run time has other routines.  Its report of an unhandled exception takes no
parameter: the name comes from the raise routine's frame, at least three frames out, and without
one the exception is not named.

  $ cat > old.c <<'PROGRAM'
  > struct exception_data { char not_handled_by_others; char lang; int name_length; char *full_name; };
  > struct exception_data tasking_error = {0, 'A', 13, "TASKING_ERROR"};
  > void adainit(void) {}
  > void __brult_unhandled_exception(void) {}
  > void notify(void) { __brult_unhandled_exception(); }
  > void propagate(void) { notify(); }
  > void __brult_raise_nodefer_with_msg(struct exception_data *e) {
  >   struct exception_data *id = e;
  >   propagate();
  > }
  > void system__assertions__raise_assert_failure(void) {}
  > int main(void) {
  >   adainit();
  >   __brult_raise_nodefer_with_msg(&tasking_error);
  >   notify();
  >   system__assertions__raise_assert_failure();
  >   return 0;
  > }
  > PROGRAM
  $ yrc -g -T sim.lds old.c -o old
  $ run old -ex 'set width 0' -ex 'target sim' -ex load -ex 'catch exception tasking_error' \
  >   -ex 'catch exception unhandled' -ex 'catch assert' -ex run -ex continue -ex continue \
  >   -ex continue -ex continue | sed -E 's/0x[0-9a-f]+/ADDR/g'
  Catchpoint 1: `tasking_error' Ada exception
  Catchpoint 2: unhandled Ada exceptions
  Catchpoint 3: failed Ada assertions
  
  Catchpoint 1, TASKING_ERROR at __brult_raise_nodefer_with_msg (e=ADDR) at old.c:8
  8\t  struct exception_data *id = e; (esc)
  
  Catchpoint 2, unhandled TASKING_ERROR at __brult_unhandled_exception () at old.c:4
  4\tvoid __brult_unhandled_exception(void) {} (esc)
  
  Catchpoint 2, unhandled exception at __brult_unhandled_exception () at old.c:4
  4\tvoid __brult_unhandled_exception(void) {} (esc)
  
  Catchpoint 3, failed assertion at system__assertions__raise_assert_failure () at old.c:11
  11\tvoid system__assertions__raise_assert_failure(void) {} (esc)
  
  Program exited normally.

The run time is chosen by the first catchpoint and again after the executable changes.

  $ run old -ex 'catch exception' -ex 'file prog' -ex 'catch exception' -ex 'info breakpoints' \
  >   | sed -E 's/0x[0-9a-f]+/ADDR/g'
  Catchpoint 1: all Ada exceptions
  Error in re-setting breakpoint 1: Function "__brult_raise_nodefer_with_msg" not defined.
  Catchpoint 2: all Ada exceptions
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   ADDR all Ada exceptions
  2       breakpoint     keep y   ADDR all Ada exceptions

A program that has neither run time: not an Ada program, one not yet started (its run time may
be in a library not yet loaded), or a started one.  A routine that is missing or is no function,
and an exception whose name cannot be read.

  $ printf 'int main(void) { return 0; }\n' > plain.c
  $ printf 'void adainit(void) {}\nint main(void) { adainit(); return 0; }\n' > bound.c
  $ cat > odd.c <<'PROGRAM'
  > void adainit(void) {}
  > long __brult_unhandled_exception;
  > void __brult_debug_raise_exception(long code) {}
  > int main(void) { adainit(); __brult_debug_raise_exception(0); return 0; }
  > PROGRAM
  $ for f in plain bound odd; do yrc -g -T sim.lds $f.c -o $f; done
  $ run plain -ex 'catch exception' -ex 'catch assert'
  Unable to insert catchpoint.  Is this an Ada main program?
  Unable to insert catchpoint.  Is this an Ada main program?
  $ run bound -ex 'catch exception' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'catch exception'
  Unable to insert catchpoint. Try to start the program first.
  Breakpoint 1 at 0x8001013c: file bound.c, line 2.
  
  Breakpoint 1, main () at bound.c:2
  2\tint main(void) { adainit(); return 0; } (esc)
  Cannot insert catchpoints in this configuration.
  $ run odd -ex 'catch assert' -ex 'catch exception unhandled' -ex 'catch exception' \
  >   -ex 'target sim' -ex load -ex run -ex 'info breakpoints' | sed -E 's/0x[0-9a-f]+/ADDR/g'
  Unable to break on '__brult_debug_raise_assert_failure' in this configuration.
  Symbol "__brult_unhandled_exception" is not a function (class = 2)
  Catchpoint 1: all Ada exceptions
  warning: failed to get exception name: No definition of "e.full_name" in current context.
  
  Catchpoint 1, exception at __brult_debug_raise_exception (code=0) at odd.c:3
  3\tvoid __brult_debug_raise_exception(long code) {} (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR all Ada exceptions
  \tbreakpoint already hit 1 time (esc)

A name whose characters cannot be read leaves the stop nameless but still reported, with the
program's frame shown.

  $ cat > lost.c <<'PROGRAM'
  > struct exception_data { char not_handled_by_others; char lang; int name_length; char *full_name; };
  > struct exception_data pkg__lost = {0, 'A', 8, (char *)0x10};
  > void __brult_debug_raise_exception(struct exception_data *e);
  > void adainit(void) {}
  > int main(void) {
  >   adainit();
  >   __brult_debug_raise_exception(&pkg__lost);
  >   return 0;
  > }
  > PROGRAM
  $ yrc -g -T sim.lds lost.c -x c a-except.adb -o lost
  $ run lost -ex 'target sim' -ex load -ex 'catch exception pkg.lost' -ex run -ex frame \
  >   | sed -E 's/0x[0-9a-f]{8}/ADDR/g'
  Catchpoint 1: `pkg.lost' Ada exception
  warning: failed to get exception name: Cannot access memory at address 0x10
  
  Catchpoint 1, exception at ADDR in main () at lost.c:7
  7\t  __brult_debug_raise_exception(&pkg__lost); (esc)
  #1  ADDR in main () at lost.c:7
  7\t  __brult_debug_raise_exception(&pkg__lost); (esc)
