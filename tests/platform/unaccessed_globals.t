A static variable whose stores the optimizer drops, and whose value it folds where it is read,
stays in memory with its first value where its address is still compared: the debugger must not
show that value for the source's variable.  At -O0 the code keeps every store.

  $ cat > kept.c <<'SRC'
  > static unsigned counter = 0x98729195u;
  > static unsigned table[2] = {1, 2};
  > unsigned *volatile seen;
  > int main(void) {
  >   for (counter = 0; counter >= 43; counter += 7)
  >     ;
  >   table[1] = 5;
  >   seen = &table[0];
  >   int same = seen == &counter;
  >   return same + (int)counter;
  > }
  > SRC
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     for level in -O0 -O1 -O2 -Os; do
  >       yrc -g -mabi=$abi $order $level -T sim.lds kept.c -o kept
  >       zox -nx -batch kept -ex 'target sim' -ex load -ex 'break 10' -ex run \
  >         -ex 'print/x counter' -ex 'print table' 2>&1 | grep '^\$' | tr '\n' ' ' | sed 's/ $//'
  >       echo " $level"
  >     done
  >   done
  > done | sort | uniq -c | sed 's/^ *//'
  6 $1 = 0x0 $2 = {1, 5} -O0
  6 $1 = <value optimized out> $2 = {1, 5} -O1
  6 $1 = <value optimized out> $2 = {1, 5} -O2
  6 $1 = <value optimized out> $2 = {1, 5} -Os
