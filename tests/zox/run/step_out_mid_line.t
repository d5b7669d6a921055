A step that returns into its caller in the middle of a line goes on to the end of that line, and
out of the caller too where the rest of the line is the caller's own return: it ends at the start
of a line, never in the middle of one. Without optimization, in each ABI and byte order: `next`
from a leaf's return comes back into the middle of a line that is its caller's own return, and
goes on through that return to the line after the call in `main`.

  $ cat > chain.c <<'END'
  > static int leaf(int a)
  > {
  >   return a - 3;
  > }
  > static int middle(int a, int b)
  > {
  >   return leaf(a + b) * 2;
  > }
  > int main(void)
  > {
  >   int r = middle(4, 5);
  >   return r == 12 ? 0 : 1;
  > }
  > END
  $ variant=0
  $ for options in '-mabi=32 -EB' '-mabi=32 -EL' '-mabi=n32 -EB' '-mabi=n32 -EL' '-mabi=64 -EB' \
  >     '-mabi=64 -EL'; do
  >   variant=$((variant + 1))
  >   yrc -g -O0 $options -T sim.lds chain.c -o chain || exit 1
  >   zox -nx -batch -ex 'break leaf' -ex 'target sim' -ex load -ex run -ex next chain 2>&1 |
  >     sed -n '/^Breakpoint 1,/,$p' | sed 1,2d > stop.$variant
  > done
  $ cat stop.1 && for other in stop.*; do cmp stop.1 $other; done
  main () at chain.c:12
  12\t  return r == 12 ? 0 : 1; (esc)
