Run control's settings: their defaults, and the refusals of those that a target or a running
program must allow. The direction of execution stays forward on a target that cannot reverse.

  $ zox -nx -batch -ex 'show non-stop' -ex 'show displaced-stepping' -ex 'set displaced-stepping on' \
  >   -ex 'show displaced-stepping' -ex 'set exec-direction reverse' -ex 'show exec-direction' \
  >   -ex 'set scheduler-locking on' -ex 'show scheduler-locking' -ex 'show follow-fork-mode' \
  >   -ex 'set follow-exec-mode new' -ex 'show follow-exec-mode' -ex 'show schedule-multiple' \
  >   -ex 'show detach-on-fork' -ex 'show stop-on-solib-events' -ex 'show debug displaced' \
  >   -ex 'set non-stop on' -ex 'show non-stop' 2>&1
  Controlling the inferior in non-stop mode is off.
  Debugger's willingness to use displaced stepping to step over breakpoints is auto (currently off).
  Debugger's willingness to use displaced stepping to step over breakpoints is on.
  Forward.
  Target 'None' cannot support this command.
  Mode for locking scheduler during execution is "off".
  Debugger response to a program call of fork or vfork is "parent".
  Follow exec mode is "new".
  Resuming the execution of threads of all processes is off.
  Whether zox will detach the child of a fork is on.
  Stopping for shared library events is 0.
  Displace stepping debugging is off.
  Controlling the inferior in non-stop mode is on.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int main(void) { return 0; }\n' > m.c
  $ yrc -g -T sim.lds m.c -o m
  $ zox -nx -batch -ex 'file m' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'set non-stop on' -ex 'show non-stop' -ex 'set scheduler-locking step' \
  >   -ex 'set target-async on' -ex 'show target-async' 2>&1 | tail -5
  Cannot change this setting while the inferior is running.
  Controlling the inferior in non-stop mode is off.
  Target 'sim' cannot support this command.
  Cannot change this setting while the inferior is running.
  Controlling the inferior in asynchronous mode is off.
