Code that the compiler gives no line, between the lines of a function, is stepped over as the
middle of a line is: a step that reaches it goes on to the next line, and one that begins in it
(after stepping by instructions, or returning there) ends at the next line too, rather than
leaving the function as though it had no lines at all. Where code of no line is met, as after
`finish` from an inlined call, it is shown in no line. Two ABIs and byte orders.

  $ cp $SUPPORT/programs/no_line.c nl.c
  $ yrc -g -O2 -T sim.lds nl.c -o nl-n32
  $ yrc -g -O2 -mabi=32 -EL -T sim.lds nl.c -o nl-o32
  $ session() {
  >   for abi in n32 o32; do
  >     zox -nx -batch -ex 'break chain' -ex 'target sim' -ex load -ex run "$@" nl-$abi 2>&1 |
  >       sed -n '/^Breakpoint 1,/,$p' | sed 1,2d > $abi.seen
  >   done
  >   diff n32.seen o32.seen && cat n32.seen
  > }

Each session runs on both builds, which must show the same: it is shown once.

`next` passes over the inlined call and the jump of no line after it, to line 14; `step` enters
the inlined call and leaves it for line 14 of its caller, which it names.

  $ session -ex next -ex next -ex next
  14\t    sink = v1; (esc)
  12\t    int v0 = a + b; (esc)
  15\t    return v0 * 3 + v1; (esc)
  $ session -ex step -ex step -ex step -ex bt
  ratio (p1=3, p0=<value optimized out>) at nl.c:6
  6\t    int w1 = w0 / p1; (esc)
  7\t    return w0 ^ w1; (esc)
  chain (a=3, b=4) at nl.c:14
  14\t    sink = v1; (esc)
  #0  chain (a=3, b=4) at nl.c:14
  #1  0x8001014c in main () at nl.c:20

Stepping by instructions to the jump shows it in no line and in `chain` alone; each of `next`,
`step` and `until` that begins there ends at line 14, in the function it began in.

  $ session -ex 'stepi 4' -ex 'info line *$pc' -ex bt -ex next
  0x80010110 in chain (a=3, b=4)
  No line number information available for address 0x80010110 <chain+16>
  #0  0x80010110 in chain (a=3, b=4)
  #1  0x8001014c in main () at nl.c:20
  14\t    sink = v1; (esc)
  $ for command in step until 'next 2'; do
  >   session -ex 'stepi 4' -ex "$command" -ex bt | sed 1d
  > done
  14\t    sink = v1; (esc)
  #0  chain (a=3, b=4) at nl.c:14
  #1  0x8001014c in main () at nl.c:20
  14\t    sink = v1; (esc)
  #0  chain (a=3, b=4) at nl.c:14
  #1  0x8001014c in main () at nl.c:20
  12\t    int v0 = a + b; (esc)
  #0  chain (a=3, b=4) at nl.c:12
  #1  0x8001014c in main () at nl.c:20

`finish` out of the inlined call stops as soon as its caller runs code of its own: the jump, in
no line. `next` goes on from there to line 14, and `finish` from there back to `main`.

  $ session -ex step -ex finish -ex bt -ex next -ex finish
  ratio (p1=3, p0=<value optimized out>) at nl.c:6
  6\t    int w1 = w0 / p1; (esc)
  0x80010110 in chain (a=3, b=4)
  #0  0x80010110 in chain (a=3, b=4)
  #1  0x8001014c in main () at nl.c:20
  14\t    sink = v1; (esc)
  0x8001014c in main () at nl.c:20
  20\t    return chain(3, 4) == 21 ? 0 : 1; (esc)
  Value returned is $1 = 22

A function without any line information is still stepped out of whole.

  $ cat > twice.c <<'END'
  > int twice(int x) { return x * 2; }
  > END
  $ cat > main.c <<'END'
  > int twice(int x);
  > volatile int got;
  > int main(void)
  > {
  >     got = twice(21);
  >     return got == 42 ? 0 : 1;
  > }
  > END
  $ yrc -O2 -c twice.c && yrc -g -O2 -T sim.lds main.c twice.o -o twice
  $ zox -nx -batch -ex 'break twice' -ex 'target sim' -ex load -ex run -ex next twice 2>&1 |
  >   sed -n '/^Breakpoint 1,/,$p'
  Breakpoint 1, 0x80010140 in twice ()
  Single stepping until exit from function twice, 
  which has no line number information.
  main () at main.c:6
  6\t    return got == 42 ? 0 : 1; (esc)

A step that runs from its line into code of no line ends at the first row of another line after
it, though that row is no statement: `next` from the test passes the arm that has no line and
stops at the return the compiler gave to the closing line, and the next `next` goes on to
`main`'s next line.

  $ cat > leaf.c <<'END'
  > static int leaf(int a)
  > {
  >   if (a > 8)
  >     return a * 3 + 8;
  >   return a - 8;
  > }
  > int (*volatile through)(int) = leaf;
  > volatile int got;
  > 
  > int main(void)
  > {
  >   got = through(9);
  >   return got == 35 ? 0 : 1;
  > }
  > END
  $ yrc -g -O1 -mabi=32 -T sim.lds leaf.c -o leaf-o32
  $ yrc -g -O1 -mabi=n32 -EL -T sim.lds leaf.c -o leaf-n32
  $ for abi in o32 n32; do
  >   zox -nx -batch -ex 'break leaf' -ex 'target sim' -ex load -ex run -ex next -ex next \
  >     leaf-$abi 2>&1 | sed -n '/^Breakpoint 1,/,$p' > leaf-$abi.seen
  > done
  $ diff leaf-o32.seen leaf-n32.seen && cat leaf-o32.seen
  Breakpoint 1, leaf (a=9) at leaf.c:3
  3\t  if (a > 8) (esc)
  6\t} (esc)
  main () at leaf.c:13
  13\t  return got == 35 ? 0 : 1; (esc)
  $ zox -nx -batch -ex 'info line *0x80010118' -ex 'info line *0x80010120' leaf-o32
  No line number information available for address 0x80010118 <leaf+24>
  Line 6 of "leaf.c" starts at address 0x80010120 <leaf+32>
     and ends at 0x80010128 <main>.

`finish` out of a function inlined into an inlined function that has no code left after the
call stops at the first code outside both, where the scan leaves its loop: in the function they
are inlined into, at its shared return (of no line in one build, in the middle of the last line
in the other), not past the end of that function.

  $ cat > guard.c <<'END'
  > struct num { int n; int *p; };
  > 
  > static int scan(const struct num *x, int z)
  > {
  >     for (int i = x->n; i > 0; i--) {
  >         if (x->p[i - 1] != 0)
  >             return 1;
  >     }
  >     return z;
  > }
  > 
  > static int check(const struct num *x)
  > {
  >     return scan(x, 0);
  > }
  > 
  > __attribute__((noinline)) int outer(const struct num *x, int k)
  > {
  >     if (check(x) <= 0)
  >         return -1;
  >     return x->p[0] * k;
  > }
  > 
  > int main(void)
  > {
  >     int d[2] = { 0, 0 };
  >     struct num x = { 2, d };
  >     return outer(&x, 3) == -1 ? 0 : 1;
  > }
  > END
  $ for options in '-mabi=n32' '-mabi=32 -EL'; do
  >   yrc -g -O2 $options -T sim.lds guard.c -o guard
  >   zox -nx -batch -ex 'break outer' -ex 'target sim' -ex load -ex run -ex 'step 2' \
  >     -ex finish -ex bt -ex 'info line *$pc' guard 2>&1 | sed -n '/^scan (/,$p'
  > done
  scan (x=0x807fffa8, z=0) at guard.c:5
  5\t    for (int i = x->n; i > 0; i--) { (esc)
  0x8001014c in outer (x=<value optimized out>, k=3)
  #0  0x8001014c in outer (x=<value optimized out>, k=3)
  #1  0x80010180 in main () at guard.c:28
  No line number information available for address 0x8001014c <outer+76>
  scan (x=0x807fffa8, z=0) at guard.c:5
  5\t    for (int i = x->n; i > 0; i--) { (esc)
  0x80010144 in outer (x=0x807fffa8, k=3) at guard.c:22
  22\t} (esc)
  #0  0x80010144 in outer (x=0x807fffa8, k=3) at guard.c:22
  #1  0x80010178 in main () at guard.c:28
  Line 22 of "guard.c" starts at address 0x8001013c <outer+60>
     and ends at 0x8001014c <main>.

A step that begins there, in code of no line where no statement is under way, ends at the first
row of the next line, though that row, where the compiler took the last line on again, is no
statement: the function's last line, not past its end.

  $ yrc -g -O2 -T sim.lds guard.c -o guard
  $ for command in next step until; do
  >   zox -nx -batch -ex 'break outer' -ex 'target sim' -ex load -ex run -ex 'step 2' \
  >     -ex finish -ex "$command" -ex bt guard 2>&1 | sed -n '/^0x8001014c in outer/,$p' | sed 1d
  > done
  22\t} (esc)
  #0  outer (x=<value optimized out>, k=3) at guard.c:22
  #1  0x80010180 in main () at guard.c:28
  22\t} (esc)
  #0  outer (x=<value optimized out>, k=3) at guard.c:22
  #1  0x80010180 in main () at guard.c:28
  22\t} (esc)
  #0  outer (x=<value optimized out>, k=3) at guard.c:22
  #1  0x80010180 in main () at guard.c:28

A step that returns into its caller in the middle of a line goes on to that line's end in the
caller's frame, and where the rest of the line is the caller's own return, out of the caller too,
to the first line whose start it meets. Taking the early return of `guard.c`'s `outer` to a `main`
that returns its result, `next` from the test stops at the closing line where a row of it follows
the code of no line (n32), and the `next` after that in the code that called `main`; where the
early return lies in the middle of the closing line (o32), the first `next` goes there already,
and the second to that code's next line.

  $ sed 's/return outer(&x, 3) == -1 ? 0 : 1;/return outer(\&x, 3);/' guard.c > early.c
  $ yrc -g -O2 -T sim.lds early.c -o early-n32
  $ yrc -g -O2 -mabi=32 -EL -T sim.lds early.c -o early-o32
  $ for abi in n32 o32; do
  >   zox -nx -batch -ex 'break outer' -ex 'target sim' -ex load -ex run -ex next -ex next \
  >     -ex bt early-$abi 2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed '1,2d; s|at /.*/crti\.S|at crti.S|'
  > done
  22\t} (esc)
  _start () at crti.S:68
  68\t\tmove\t$4, $2 (esc)
  #0  _start () at crti.S:68
  _start () at crti.S:68
  68\t\tmove\t$4, $2 (esc)
  69\t\tlui\t$25, %hi(exit) (esc)
  #0  _start () at crti.S:69
