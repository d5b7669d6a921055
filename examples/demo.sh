#!/usr/bin/env bash
# Walks the road from source to a debugging session as far as the tool chain goes today.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
examples=$(cd "$(dirname "$0")" && pwd)
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Shows a command as it would be typed, quoting the words that hold blanks, then runs it.
step() {
  local shown=$ word
  for word in "$@"; do [[ $word == *' '* ]] && shown+=" '$word'" || shown+=" $word"; done
  printf '\n%s\n' "$shown"
  "$@"
}

# Assembly, archives and symbols.
printf '\t.data\nmessage:\t.ascii "hello"\n\t.word 1, 2, 3\n' > hello.s
step "$bin/as" -o hello.o hello.s
step "$bin/kodrim" -h hello.o
step "$bin/pek" rcs libhello.a hello.o
step "$bin/vyn" -s libhello.a

# A C program compiled, linked for the simulator, disassembled and run, when the build has the
# run-time files.
if [[ $("$bin/yrc" -print-file-name=crti.o) == /* ]]; then
cat > greet.c <<'PROGRAM'
#include <stdio.h>

volatile int count = 4;

static int square(int n) { return n * n; }

int main(void) {
  int total = 0;
  for (int i = 1; i <= count; ++i) total += square(i);
  puts(total == 30 ? "sum of squares: 30" : "wrong sum");
  return total == 30 ? 0 : 1;
}
PROGRAM
step "$bin/yrc" -g -O1 -T sim.lds greet.c -o greet
printf '\n$ %s\n' "kodrim -d greet  (main only)"
"$bin/kodrim" -d greet | awk '/<main>:/,/^$/'
if [[ -x $build/tests/bin/simrun ]]; then
  step "$build/tests/bin/simrun" greet
  printf 'exit status %d\n' $?
fi

# The same program under the debugger on the built-in simulator: its output comes back through
# the debugger.
step "$bin/zox" --batch -ex 'file greet' -ex 'target sim' -ex 'load' -ex 'run'

# A recursive function (examples/fact.c): stop in it, step, look at the stack and the values, finish a call and run
# to the end.
cp "$examples/fact.c" fact.c
step "$bin/yrc" -g -T sim.lds fact.c -o fact
step "$bin/zox" --batch -ex 'file fact' -ex 'target sim' -ex 'load' -ex 'break main' -ex 'run' \
  -ex 'step' -ex 'next' -ex 'step' -ex 'backtrace' -ex 'print n' -ex 'finish' -ex 'info breakpoints' \
  -ex 'continue'
fi

step "$bin/zox" --batch -ex 'show version'
