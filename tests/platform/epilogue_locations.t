A value that the compiler describes by $sp or $fp reads right up to where the epilogue moves the
register, and has no value from there to the return: it never shows the words above the freed
frame.  Stepping each instruction of g from its breakpoint to its caller shows p as itself, then
as optimized out over the end of the epilogue, in every ABI, byte order and floating point.

  $ cat > e.c <<'SRC'
  > int data[4] = {5, 0, 0, 0};
  > int more[4] = {6, 1, 0, 0};
  > int g(int *p) {
  >   int rc = 0;
  >   p[2] = 7;
  >   if (p[1]) goto fail;
  > done:
  >   return rc;
  > fail:
  >   rc = -1;
  >   goto done;
  > }
  > int main(void) { return g(data) + g(more) == -1 ? 0 : 1; }
  > SRC
  $ at_O0() {  # SOURCE PROGRAM COMMAND: each -O0 variant built, the command run on it
  >   for abi in 32 n32 64; do
  >     for order in -EB -EL; do
  >       for float in -mhard-float -msoft-float; do
  >         yrc -g -O0 -mabi=$abi $order $float -T sim.lds "$1" -o "$2" && "$3"
  >       done
  >     done
  >   done
  > }
  $ steps() {
  >   local commands=(-ex 'break g' -ex 'target sim' -ex load -ex run)
  >   for i in $(seq 20); do commands+=(-ex stepi -ex 'print p == data'); done
  >   zox -nx -batch "${commands[@]}" e 2>&1 | sed -n '/^Breakpoint 1,/,/ in main ()/p' |
  >     grep '^\$\|optimized' | sed 's/^\$[0-9]* = //' | uniq -c | tr '\n' ' ' | sed 's/  */ /g'
  >   echo
  > }
  $ at_O0 e.c e steps | sort | uniq -c
       12  12 1 1 value has been optimized out 

From g's first instruction the prologue has not yet moved $sp nor stored p in its home: p has no
value there, and reads right from where the prologue has put it in place, never as a stale word.

  $ entered() {
  >   local commands=(-ex 'break *g' -ex 'target sim' -ex load -ex run -ex 'print p == data')
  >   for i in $(seq 10); do commands+=(-ex stepi -ex 'print p == data'); done
  >   zox -nx -batch "${commands[@]}" e 2>&1 | sed -n '/^Breakpoint 1,/,$p' |
  >     grep '^\$\|^value' | sed 's/^\$[0-9]* = //' | uniq | tr '\n' ' '
  >   echo
  > }
  $ at_O0 e.c e entered | sort | uniq -c
       12 value has been optimized out 1 

The epilogue lies in the middle of g: the code after its return, which the body branches to,
reads p again.  A watchpoint on what p points at never stops where nothing wrote it: the debugger
knows the epilogue for one wherever it lies, and the program goes on under the watchpoint until
g returns, in every ABI, byte order and floating point, and at every level.

  $ sed 's/^int g(/__attribute__((noinline)) int g(/' e.c > n.c
  $ watched() {
  >   zox -nx -batch -ex 'break g' -ex 'target sim' -ex load -ex run -ex 'watch p[0]' \
  >     -ex continue -ex continue -ex continue n 2>&1 | sed -n '/^Breakpoint 1,/,$p' |
  >     grep -v '^Breakpoint 1,\|^[0-9]' | tr '\n' ' ' | sed 's/  */ /g'
  >   echo
  > }
  $ {
  >   at_O0 n.c n watched
  >   for abi in 32 n32 64; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g $level -mabi=$abi -T sim.lds n.c -o n && watched
  >     done
  >   done
  > } | sort | uniq -c
       21 Watchpoint 2: p[0] Watchpoint 2 deleted because the program has left the block in which its expression is valid. Program exited normally. 

Where g returns into the epilogue of its caller, the watchpoint's scope ends there, in main.

  $ sed 's/^int main(void).*/int main(void) { return g(data); }/' e.c > r.c
  $ left() {
  >   zox -nx -batch -ex 'break g' -ex 'target sim' -ex load -ex run -ex 'watch p[0]' \
  >     -ex continue r 2>&1 | tail -2 | head -1 | sed 's/^0x[0-9a-f]* //'
  > }
  $ at_O0 r.c r left | sort | uniq -c
       12 in main () at r.c:13

A location held in a block becomes a list where the epilogue ends it, and its bytes are copied
once each, however many a line gives: buf's offset takes two bytes, and every list still reads
as its entries and its end, in every ABI and byte order.

  $ cat > big.c <<'SRC'
  > int use(char *);
  > int f(int k) {
  >   char buf[200];
  >   int late = k;
  >   use(buf);
  >   return buf[late];
  > }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     yrc -g -O0 -mabi=$abi $order -c big.c -o big.o &&
  >       kodrim --dwarf=loc big.o 2>&1 | grep -E 'Warning|start > end|DW_OP' | sed 's/^ *[0-9a-f]* [0-9a-f]* [0-9a-f]* //'
  >   done
  > done | sort | uniq -c
        4 (DW_OP_breg29: 16)
        4 (DW_OP_breg29: 20)
        4 (DW_OP_breg29: 220)
        2 (DW_OP_breg29: 228)
        2 (DW_OP_breg29: 24)
        2 (DW_OP_breg29: 28)
