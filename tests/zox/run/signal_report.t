A signal that stops the program is reported with its name and meaning; at annotation level 2 each
of the two is framed by its markers, so that a front end can pick them out.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > ovf.c <<'END'
  > int ovf(int a, int b) {
  >   int r;
  >   __asm__ volatile("add %0, %1, %2" : "=r"(r) : "r"(a), "r"(b));
  >   return r;
  > }
  > int main(void) { return ovf(0x7fffffff, 1) + 47; }
  > END
  $ yrc -g -T sim.lds ovf.c -o ovf
  $ zox -nx -batch -ex 'file ovf' -ex 'target sim' -ex load -ex run 2>&1 | grep -A1 '^Program received'
  Program received signal SIGFPE, Arithmetic exception.
  0x* in ovf (a=2147483647, b=1) at ovf.c:3 (glob)
  $ zox -nx -batch -ex 'set annotate 2' -ex 'file ovf' -ex 'target sim' -ex load -ex run 2>&1 |
  >   sed -n '/^Program received/,/^\.$/p'
  Program received signal 
  \x1a\x1asignal-name (esc)
  SIGFPE
  \x1a\x1asignal-name-end (esc)
  , 
  \x1a\x1asignal-string (esc)
  Arithmetic exception
  \x1a\x1asignal-string-end (esc)
  .
