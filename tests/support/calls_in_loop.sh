# Set-up for transcripts that stop a compiled program on the simulator. It builds m from m.c,
# where main's loop (line 7) calls f (line 3, which adds its argument to `total`) for 0 to 4999
# and main returns on line 9. Without the run time for the simulator the transcript is skipped.

if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
cp "$SUPPORT/programs/calls_in_loop.c" m.c
yrc -g -T sim.lds m.c -o m

# debug ARG...: the debugger in batch mode with those arguments, its errors among its output, and
# without the messages of connecting and loading.
debug() {
  zox -nx -batch "$@" 2>&1 | grep -vE '^(Loading section|Start address|Transfer rate|Connected to)'
}

# on_sim ARG...: the same, with m loaded into the simulator before the commands.
on_sim() { debug m -ex 'target sim' -ex load "$@"; }
