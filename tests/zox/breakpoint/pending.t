Breakpoints on places no symbol names yet wait as pending ones, their conditions kept, whether
given after the location or apart from it; symbols added later resolve them, past the
function's prologue. With pending breakpoints off the place is an error; with "auto" the
question is asked.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int helper(int x) { return x + 1; }' > lib.c
  $ yrc -g -c lib.c -o lib.o
  $ zox -nx -batch -ex 'set breakpoint pending on' -ex 'break helper if x > 1' -ex 'break nowhere' \
  >   -ex 'catch throw if 1 == 1' -ex 'info breakpoints' -ex 'add-symbol-file lib.o 0x80100000' \
  >   -ex 'info breakpoints' -ex 'set breakpoint pending off' -ex 'break nowhere2' \
  >   -ex 'set breakpoint pending auto' -ex 'break nowhere3' -ex 'info breakpoints 4' 2>&1
  No symbol table is loaded.  Use the "file" command.
  Breakpoint 1 (helper if x > 1) pending.
  No symbol table is loaded.  Use the "file" command.
  Breakpoint 2 (nowhere) pending.
  No symbol table is loaded.  Use the "file" command.
  Catchpoint 3 (throw)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <PENDING>  helper if x > 1
  2       breakpoint     keep y   <PENDING>  nowhere
  3       breakpoint     keep y   <PENDING>  exception throw
  \tstop only if 1 == 1 (esc)
  add symbol table from file "lib.o" at
  \t.text_addr = 0x80100000 (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80100018 in helper at lib.c:1
  \tstop only if x > 1 (esc)
  2       breakpoint     keep y   <PENDING>  nowhere
  3       breakpoint     keep y   <PENDING>  exception throw
  \tstop only if 1 == 1 (esc)
  Function "nowhere2" not defined.
  Function "nowhere3" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  No breakpoint or watchpoint number 4.

A breakpoint whose symbols go away is disabled with the error, once. When its place is then not
found it keeps no location at the old address, which would be planted if it were enabled; it
waits as a pending one, still disabled, and finds its place again with the symbols.

  $ echo 'int main(void) { return 0; }' > main.c && yrc -g -c main.c -o main.o
  $ zox -nx -batch -ex 'file main.o' -ex 'add-symbol-file lib.o 0x80100000' -ex 'break helper' \
  >   -ex 'symbol-file' -ex 'info breakpoints' -ex 'symbol-file main.o' -ex 'info breakpoints' \
  >   -ex 'add-symbol-file lib.o 0x80100000' -ex 'info breakpoints' 2>&1 | grep -v -e '^add' -e '^\s.text'
  Breakpoint 1 at 0x80100018: file lib.c, line 1.
  Error in re-setting breakpoint 1: No symbol table is loaded.  Use the "file" command.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   0x80100018 in helper at lib.c:1
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   <PENDING>  helper
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   0x80100018 in helper at lib.c:1
