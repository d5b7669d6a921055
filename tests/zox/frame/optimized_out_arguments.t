Every printer of a frame's arguments and locals says that a value was optimized out as `print`
does, also when only reading it tells: here `p` is kept in a register for its member `a` alone,
so the whole structure is optimized out, and `x` has no location left.

  $ cat > o.c <<'END'
  > struct pair { int a; int b; };
  > int sink(int);
  > __attribute__((noinline)) int work(int x, int y)
  > {
  >   struct pair p = { x * 3, y + 5 };
  >   int k = sink(p.a);
  >   k += sink(p.b);
  >   return k + p.a * p.b;
  > }
  > __attribute__((noinline)) int sink(int v) { return v + 1; }
  > int main(void) { return work(4, 6); }
  > END
  $ yrc -g -O2 -T sim.lds o.c -o two
  $ zox -nx -batch two -ex 'target sim' -ex load -ex 'break sink' -ex run -ex up -ex 'print p' \
  >   -ex 'info locals' -ex 'info args' -ex 'bt full' 2>&1 | sed -n '/^\$1/,$p'
  $1 = <value optimized out>
  p = <value optimized out>
  k = <value optimized out>
  x = <value optimized out>
  y = 6
  #0  sink (v=12) at o.c:10
  No locals.
  #1  0x80010128 in work (x=<value optimized out>, y=6) at o.c:6
          p = <value optimized out>
          k = <value optimized out>
  #2  0x80010188 in main () at o.c:11
  No locals.
