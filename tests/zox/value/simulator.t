Assignments on the simulator write the program's memory; a bit-field takes only its bits.

  $ cat > s.c <<'END'
  > struct S { int a; unsigned bits : 4; int b; } s = {1, 3, 2};
  > int arr[4] = {1, 2, 3, 4};
  > char name[] = "hello";
  > int main(void) { return s.a; }
  > END
  $ yrc -g -T sim.lds s.c -o s
  $ z() {
  >   zox -nx -batch -ex 'file s' -ex 'target sim' -ex load -ex 'break main' -ex run "$@" 2>&1 |
  >     sed -E '/^(Loading section|Start address|Transfer rate|Connected|Breakpoint|$)|re-reading symbols|s\.c:4|^[0-9]+\t/d; s/0x[0-9a-f]+/ADDR/g'
  > }
  $ z -ex 'print s.bits = 17' -ex 'print s' -ex 'set var s.a = 5' -ex 'print s' \
  >   -ex 'print arr[2] = 9' -ex 'print arr' -ex 'set var name[0] = 72' -ex 'print name' \
  >   -ex 'print s.bits = 7' -ex 'print $1' -ex 'print $1 = 2'
  warning: Value does not fit in 4 bits.
  $1 = 1
  $2 = {a = 1, bits = 1, b = 2}
  $3 = {a = 5, bits = 1, b = 2}
  $4 = 9
  $5 = {1, 2, 9, 4}
  $6 = "Hello"
  $7 = 7
  $8 = 1
  Left operand of assignment is not a modifiable lvalue.

Displays show at each stop and then as asked.

  $ z -ex 'display/x s.a' -ex 'display/2xw &arr' -ex 'display' -ex 'info display'
  2: x/2xw &arr
  ADDR <arr>:\tADDR\tADDR (esc)
  1: /x s.a = ADDR
  Auto-display expressions now in effect:
  Num Enb Expression
  2:   y  /2xw &arr
  1:   y  /x s.a
