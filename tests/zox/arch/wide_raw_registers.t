An o32 program on a 64-bit processor sees 4-byte registers that stand for 8-byte raw ones: a
value written to one reaches the target sign-extended. A stub that cannot write one register is
sent the whole block, with the new value in it.

  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -mabi=32 -T sim.lds prog.c -o prog
  $ stub="target remote | python3 $SUPPORT/scripted_stub.py --refuse P"
  $ zox -nx -batch -ex 'file prog' -ex 'set architecture mips:isa64' -ex "$stub" \
  >   -ex 'set debug remote 1' -ex 'set $a0 = -2' 2>&1 | grep -o -e 'P4=[0-9a-f]*' -e 'G0\{64\}f*e'
  P4=fffffffffffffffe
  G0000000000000000000000000000000000000000000000000000000000000000fffffffffffffffe
