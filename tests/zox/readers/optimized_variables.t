Variables of optimised code live in location lists, in registers and in pieces.  In `work` the
structure `p` is first in a register for its member `a` alone, so the whole structure is
"optimized out" while `a` reads; outside its list (at the breakpoint after the prologue) it is
optimized out too.  When both members are in registers, each piece is read and assigned in its
own register, before the second call: the member in an argument register says nothing once the
callee runs.

  $ cat > o.c <<'PROGRAM'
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
  > PROGRAM
  $ yrc -g -O2 -T sim.lds o.c -o two
  $ zox -nx -batch two -ex 'target sim' -ex load -ex 'break work' -ex 'break sink' -ex run \
  >   -ex 'print p' -ex 'print y' -ex continue -ex up -ex 'print p' -ex 'print p.a' -ex 'print p.b' \
  >   -ex 'break o.c:7' -ex continue -ex 'print p' -ex 'set var p = {3, 5}' -ex 'print p' \
  >   -ex 'print p.b' -ex 'set var p.a = 8' -ex 'print p' 2>&1 | grep '^\$'
  $1 = <value optimized out>
  $2 = 6
  $3 = <value optimized out>
  $4 = 12
  $5 = <value optimized out>
  $6 = {a = 12, b = 11}
  $7 = {a = 3, b = 5}
  $8 = 5
  $9 = {a = 8, b = 5}

When the function uses `a` only, the compiler keeps it until the second call and then describes
it by a piece with no location: the member is optimized out there, not an error.

  $ sed 's/p.a \* p.b/p.a/' o.c > one.c
  $ yrc -g -O2 -T sim.lds one.c -o one
  $ zox -nx -batch one -ex 'target sim' -ex load -ex 'break sink' -ex run -ex up -ex 'print p.a' \
  >   -ex continue -ex up -ex 'print p.a' -ex 'print p' 2>&1 | grep '^\$'
  $1 = 12
  $2 = <value optimized out>
  $3 = <value optimized out>

Every printer of a frame's arguments and locals says so as `print` does, also where only reading
the value tells: `info locals`, `info args` and the frames of `bt full`.

  $ zox -nx -batch two -ex 'target sim' -ex load -ex 'break sink' -ex run -ex up -ex 'print p' \
  >   -ex 'info locals' -ex 'info args' -ex 'bt full' 2>&1 | sed -n '/^\$1/,$p'
  $1 = <value optimized out>
  p = <value optimized out>
  k = <value optimized out>
  x = <value optimized out>
  y = 6
  #0  sink (v=12) at o.c:10
  No locals.
  #1  0x80010124 in work (x=<value optimized out>, y=6) at o.c:6
          p = <value optimized out>
          k = <value optimized out>
  #2  0x80010174 in main () at o.c:11
  No locals.
