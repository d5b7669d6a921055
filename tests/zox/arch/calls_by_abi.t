Calls into the program place arguments and find results where each ABI puts them, in both byte
orders: ten integers (the last ones on the stack), doubles and floats among integers, a long long
after an int (an aligned register pair or stack slot under o32), and structures returned in
registers or through a hidden pointer whose buffer the arguments must not overwrite.

  $ cat > calls.c <<'END'
  > struct pair { int a; int b; };
  > struct big { int v[5]; };
  > int ten(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j)
  > { return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j; }
  > int mixed(int a, double b, float c, long long d, double e) { return a + b * 2 + c * 4 + d * 8 + e; }
  > int after_int(int a, long long b) { return a + (int)(b >> 32) + (int)b; }
  > struct pair pair_from(double x, int y) { struct pair p = {(int)x, y}; return p; }
  > struct big make_big(int a) { struct big r = {{a, a + 1, a + 2, a + 3, a + 4}}; return r; }
  > struct big big_from(double x, int y) { struct big r = {{(int)x, y, 0, 0, 0}}; return r; }
  > int first_double(double a, int b) { return (int)(a * 4) + b; }
  > double half(double a) { return a / 2; }
  > float floats(float a, float b) { return a + b; }
  > int stop_here(int x) { return x + 1; }
  > struct big build(int a)
  > {
  >   struct big r = {{a, a, a, a, a}};
  >   return r;
  > }
  > int main(void) { struct big b = build(4); return b.v[1] + stop_here(0); }
  > END
  $ calls() {
  >   yrc -g $1 -T sim.lds calls.c -o calls &&
  >   zox -nx -batch -ex 'file calls' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >     -ex 'print ten(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)' -ex 'print mixed(1, 2.5, 0.25, 3, 100.0)' \
  >     -ex 'print after_int(1, 0x500000007LL)' -ex 'print pair_from(7.5, 123)' \
  >     -ex 'print make_big(7)' -ex 'print floats(1.5, 2.25)' -ex 'print big_from(2.5, 9)' \
  >     "${@:2}" 2>&1 | grep '^\$'
  > }
  $ for abi in '' -EL '-mabi=64' '-EL -mabi=64' '-mabi=32' '-EL -mabi=32'; do
  >   calls "$abi" > "out$abi"; cmp out "out$abi" && echo "same for '$abi'"
  > done 2>/dev/null; cat out
  same for ''
  same for '-EL'
  same for '-mabi=64'
  same for '-EL -mabi=64'
  same for '-mabi=32'
  same for '-EL -mabi=32'
  $1 = 385
  $2 = 131
  $3 = 13
  $4 = {a = 7, b = 123}
  $5 = {v = {7, 8, 9, 10, 11}}
  $6 = 3.75
  $7 = {v = {2, 9, 0, 0, 0}}

A double in a floating-point register, as an argument and as a result (under n32 and n64: the
simulator keeps a whole double in one register, which o32 reads as two).

  $ for abi in '' -EL '-mabi=64' '-EL -mabi=64'; do
  >   calls "$abi" -ex 'print first_double(2.5, 3)' -ex 'print half(5)' | tail -2 | tr '\n' ' '
  >   echo
  > done
  $8 = 13 $9 = 2.5 
  $8 = 13 $9 = 2.5 
  $8 = 13 $9 = 2.5 
  $8 = 13 $9 = 2.5 

A breakpoint inside a called function shows the call as a frame of its own; "return" pops the
function and the call with it.

  $ zox -nx -batch -ex 'file calls' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'break stop_here' -ex 'print stop_here(4)' -ex bt -ex 'return 5' -ex bt 2>&1 \
  >   | sed -n '/^Breakpoint 2,/,$p'
  Breakpoint 2, stop_here (x=4) at calls.c:13
  13\tint stop_here(int x) { return x + 1; } (esc)
  The program being debugged stopped while in a function called from ZOX.
  Evaluation of the expression containing the function
  (stop_here) will be abandoned.
  When the function is done executing, ZOX will silently stop.
  #0  stop_here (x=4) at calls.c:13
  #1  <function called from zox>
  #2  main () at calls.c:19
  #0  main () at calls.c:19

A function that returns its structure in memory returns without a value stored.

  $ zox -nx -batch -ex 'file calls' -ex 'target sim' -ex load -ex 'break 17' -ex run \
  >   -ex 'return r' -ex bt 2>&1 | tail -1 | sed 's/0x[0-9a-f]*/ADDR/'
  #0  ADDR in main () at calls.c:19

Under the 64-bit EABI setting integers, a lone double and the hidden pointer of a structure result
go where n64 code looks for them too.

  $ calls -mabi=64 -ex 'set mips abi eabi64' -ex 'print ten(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)' \
  >   -ex 'print make_big(7)' -ex 'print half(5)' | tail -3
  $8 = 385
  $9 = {v = {7, 8, 9, 10, 11}}
  $10 = 2.5
