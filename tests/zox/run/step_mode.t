"step" over a call of a function without line information goes on to the next line of the
caller; with "step-mode" on it stops at the function's first instruction instead.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int helper(int x) { return x + 1; }\n' > lib.c
  $ printf 'int helper(int);\nint main(void) {\n  int a = helper(1);\n  return a - 2;\n}\n' > sm.c
  $ yrc -c lib.c -o lib.o
  $ yrc -g -c sm.c -o sm.o
  $ yrc -g -T sim.lds sm.o lib.o -o sm
  $ zox -nx -batch -ex 'file sm' -ex 'target sim' -ex load -ex 'break main' -ex run -ex step \
  >   -ex kill -ex 'set step-mode on' -ex run -ex step -ex 'p $pc == helper' 2>&1 |
  >   grep -v '^\(Load\|Start\|Transfer\|Connected\|Breakpoint\|$\|Kill\)' | sed -E 's/0x[0-9a-f]+/ADDR/'
  3\t  int a = helper(1); (esc)
  4\t  return a - 2; (esc)
  3\t  int a = helper(1); (esc)
  ADDR in helper ()
  $1 = 1
