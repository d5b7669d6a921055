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
