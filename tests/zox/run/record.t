Process record needs a running program and an architecture that can say what each instruction
changes; MIPS cannot, so the simulator refuses it. The record commands work on an empty log.

  $ z() { zox -nx -batch "$@" 2>&1; }
  $ z -ex 'info record' -ex 'record' -ex 'record stop' -ex 'record delete' -ex 'record goto' \
  >   -ex 'record goto 3' -ex 'record goto start' -ex 'record save' -ex 'record restore core' \
  >   -ex 'set record insn-number-max 0' -ex 'show record' -ex 'info rec' -ex 'show debug record'
  target record is not active.
  Max logged instructions is 200000.
  Process record: the program is not being run.
  Process record is not started.
  Process record is not started.
  Command requires an argument (insn number to go to).
  Target insn '3' not found.
  Already at insn 'start'.
  This command can only be used with target 'record'.
  Use 'target record' first.
  
  ZOX can't read core files on this machine.
  insn-number-max:  Record/replay buffer limit is unlimited.
  stop-at-limit:  Whether record/replay stops when record/replay buffer becomes full is on.
  target record is not active.
  Max logged instructions is 0.
  Debugging of process record target is 0.

Reverse commands need a target that runs backwards; bookmarks need one that keeps them.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int main(void) { return 0; }\n' > m.c
  $ yrc -g -T sim.lds m.c -o m
  $ z -ex 'reverse-step' -ex 'info bookmarks' -ex 'delete bookmark' -ex 'goto-bookmark' \
  >   -ex "goto-bookmark 'abc" -ex 'goto-bookmark 0x3' -ex 'file m' -ex 'target sim' -ex load \
  >   -ex 'break main' -ex run -ex 'record' -ex 'target record' -ex 'rs' -ex 'reverse-continue 3' \
  >   -ex 'rsi' -ex 'bookmark' -ex 'goto-bookmark end' | grep -v '^\(Load\|Start\|Transfer\|Connected\|Breakpoint\|$\|[0-9]\)'
  Target None does not support this command.
  No bookmarks.
  warning: No bookmarks.
  Command requires an argument.
  Unbalanced quotes: 'abc
  goto-bookmark: no bookmark found for '0x3'.
  Process record: the current architecture doesn't support record function.
  Process record: the current architecture doesn't support record function.
  Target sim does not support this command.
  Target sim does not support this command.
  Target sim does not support this command.
  You can't do that when your target is `sim'
  You can't do that when your target is `sim'
