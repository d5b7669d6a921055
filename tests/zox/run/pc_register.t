The pc and the stack pointer hold addresses and print as pointers, the pc with the function it is
in; they compare with a function's address although n32 registers are wider than its pointers.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > p.c <<'END'
  > int helper(int x) {
  >   return x + 1;
  > }
  > 
  > int main(void) {
  >   return helper(2) - 3;
  > }
  > END
  $ yrc -g -T sim.lds p.c -o p
  $ zox -nx -batch -ex 'file p' -ex 'target sim' -ex load -ex 'break *helper' -ex run \
  >   -ex 'print $pc' -ex 'ptype $pc' -ex 'whatis $sp' -ex 'print $pc == helper' \
  >   -ex 'print $pc == main' -ex 'output $pc' 2>&1 | sed -n '/^\$1/,$p' | sed -E 's/0x[0-9a-f]+/ADDR/'
  $1 = (void (*)()) ADDR <helper>
  type = void (*)()
  type = void *
  $2 = 1
  $3 = 0
  (void (*)()) ADDR <helper> (no-eol)
