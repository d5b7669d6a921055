A software watchpoint on a local outlives the calls its function makes: inside a callee's return
sequence (the frame pointer and return address reloaded, the frame popped) the watched frame
cannot be found, and that is no reason to delete the watchpoint. It goes when its own function
returns.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > w.c <<'END'
  > int g(int x) {
  >   int y = x * 2;
  >   return y + 1;
  > }
  > 
  > int f(int a) {
  >   int b = g(a);
  >   b += g(b);
  >   return b;
  > }
  > 
  > int main(void) {
  >   return f(3) - 10;
  > }
  > END
  $ yrc -g -T sim.lds w.c -o w
  $ zox -nx -batch -ex 'file w' -ex 'target sim' -ex load -ex 'break f' -ex run -ex 'watch b' \
  >   -ex continue -ex continue -ex continue -ex continue 2>&1 |
  >   sed -n '/^Watchpoint 2: b/,$p' | sed -E 's/0x[0-9a-f]+/ADDR/'
  Watchpoint 2: b
  Watchpoint 2: b
  
  Old value = 0
  New value = 7
  f (a=3) at w.c:8
  8\t  b += g(b); (esc)
  Watchpoint 2: b
  
  Old value = 7
  New value = 22
  f (a=3) at w.c:9
  9\t  return b; (esc)
  
  Watchpoint 2 deleted because the program has left the block in
  which its expression is valid.
  ADDR in main () at w.c:13
  13\t  return f(3) - 10; (esc)
  
  Program exited with code 014.
