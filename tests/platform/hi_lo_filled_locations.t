Up to MIPS III a write of HI or LO must come two instructions after a read of them.  Other work
of the same straight code fills that distance: here the start of `d * 3 + 1` runs before the
first product, and its last step between the first product and the second, so that only the
chain of products that depend on one another is padded.

  $ cat > m.c <<'SRC'
  > __attribute__((noinline)) int mix(int a, int b, int c, int d) {
  >   int x = a * b;
  >   int y = x * c;
  >   d = d * 3 + 1;
  >   int w = y * d;
  >   return w + d;
  > }
  > int main(void) { return mix(2, 3, 4, 5) == 24 * 16 + 16 ? 0 : 1; }
  > SRC
  $ yrc -O2 -mabi=n32 -c m.c -o m.o && mnemonics m.o | sed '/^jr/q'
  sll v0,a3,0x1
  addu v0,v0,a3
  mult a1,a0
  mflo at
  addiu v0,v0,1
  nop
  mult at,a2
  mflo at
  nop
  nop
  mult at,v0
  mflo at
  jr ra

An instruction that moves changes what its register holds between its old place and its new one,
where the compiler's labels still say what it meant: `y` lies in the register that the second
`mflo` writes, which now runs later than the compiler put it.  Stepping each instruction of mix
shows `y` as 24 or as optimized out, never as what the register held before.

  $ steps() {
  >   local commands=(-ex 'break *mix' -ex 'target sim' -ex load -ex run)
  >   for i in $(seq 14); do commands+=(-ex 'print y' -ex stepi); done
  >   zox -nx -batch "${commands[@]}" m 2>&1 | sed -n '/^Breakpoint 1,/,$p' | grep '^\$' |
  >     sed 's/^\$[0-9]* = //' | sort -u | tr '\n' ';'
  >   echo
  > }
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g $level -mabi=$abi $order -T sim.lds m.c -o m && simrun m && steps
  >     done
  >   done
  > done | sort | uniq -c
       18 24;<value optimized out>;

A parameter's location list begins at the function's first address, which the text names by
`.set`, and an instruction placed after a write and before the label that ends the range of the
register it overwrote would show that range's variable with the new value.  Every parameter and
local of `chain`, at every instruction, holds what the program gives it or has no location.

  $ cat > c.c <<'SRC'
  > volatile unsigned sink;
  > __attribute__((noinline)) int chain(int a0, int a1, int a2, int a3) {
  >   int v0 = a0 / a0;
  >   int v1 = a0 << 4;
  >   int v2 = a0 % a0;
  >   int v3 = a0 / a3;
  >   int v4 = v2 << 1;
  >   int v5 = v3 * v1;
  >   int v6 = a2 / a1;
  >   int v7 = v6 * a1;
  >   int v8 = v5 * v4;
  >   int v9 = v5 << 2;
  >   sink = (unsigned)v9;
  >   return v0 + v1 + v2 + v3 + v4 + v5 + v6 + v7 + v8 + v9;
  > }
  > int main(void) { return chain(-107, 2367, 1782, 1235) == -1711 ? 0 : 1; }
  > SRC
  $ values() {
  >   local commands=(-ex 'set width 0' -ex 'break *chain' -ex 'target sim' -ex load -ex run)
  >   for i in $(seq 40); do commands+=(-ex 'bt 1' -ex 'info locals' -ex stepi); done
  >   zox -nx -batch "${commands[@]}" c 2>&1 | sed -n '/^Breakpoint 1,/,$p' |
  >     sed -n 's/^#0 .*chain (\(.*\)) at .*/\1/p; s/^\(v[0-9]\) = \(.*\)/\1=\2/p' |
  >     tr -d ' ' | tr ',' '\n' | sort -u | tr '\n' ' '
  > echo
  > }
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g $level -mabi=$abi $order -T sim.lds c.c -o c && simrun c && values
  >     done
  >   done
  > done | tr ' ' '\n' | grep . | sed 's/=<valueoptimizedout>$/=?/' | sort -u | tr '\n' ' '
  > echo
  a0=-107 a0=? a1=2367 a1=? a2=1782 a2=? a3=1235 a3=? v0=? v1=-1712 v1=? v3=0 v3=? v4=? v5=0 v5=? v6=0 v6=? v7=0 v7=? v8=? v9=0 v9=? 
