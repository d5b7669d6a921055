A call from code without abicalls to a position-independent function goes through a `.pic.` stub
that sets $t9. The linker writes the stub just before the function when it can, and as a jump
elsewhere when another function comes first. `step` passes through either form into the function's
first line, while `stepi` shows the stub.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > main.c <<'END'
  > int twice(int n);
  > int main(void) {
  >   int a = twice(3);
  >   return a - 6;
  > }
  > END
  $ cat > first.c <<'END'
  > int twice(int n) { return n + n; }
  > END
  $ cat > second.c <<'END'
  > int other(int n) { return n - 1; }
  > int twice(int n) { return n + n; }
  > END
  $ yrc -g -mno-abicalls -c main.c -o main.o
  $ yrc -g -fPIC -mabicalls -c first.c -o first.o
  $ yrc -g -fPIC -mabicalls -c second.c -o second.o
  $ yrc -g -T sim.lds main.o first.o -o falls 2>/dev/null
  $ yrc -g -T sim.lds main.o second.o -o jumps 2>/dev/null
  $ for prog in falls jumps; do
  >   zox -nx -batch -ex "file $prog" -ex "x/2i '.pic.twice'" 2>&1 | sed -E 's/^ +0x[0-9a-f]+ //'
  > done
  <.pic.twice>:\tlui\tt9,0x8001 (esc)
  <.pic.twice+4>:\taddiu\tt9,t9,352 (esc)
  <.pic.twice>:\tlui\tt9,0x8001 (esc)
  <.pic.twice+4>:\tj\t0x800101a0 <twice> (esc)
  <.pic.twice+8>:\taddiu\tt9,t9,416 (esc)
  $ for prog in falls jumps; do
  >   zox -nx -batch -ex "file $prog" -ex 'target sim' -ex load -ex 'break main' -ex run \
  >     -ex step -ex 'print n' -ex finish 2>&1 | grep -E '^(twice|\$|Value returned)'
  > done
  twice (n=3) at first.c:1
  $1 = 3
  Value returned is $2 = 6
  twice (n=3) at second.c:2
  $1 = 3
  Value returned is $2 = 6
  $ zox -nx -batch -ex 'file jumps' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'stepi' -ex 'stepi' -ex 'stepi' -ex 'info symbol $pc' 2>&1 | grep -E '^(0x|twice in)' |
  >   sed -E 's/^0x[0-9a-f]+/ADDR/'
  ADDR in .pic.twice ()
  ADDR in .pic.twice ()
  twice in section .text
