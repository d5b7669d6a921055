A breakpoint on a function whose first code is an inlined call stops in that function, at the
line of the call: the breakpoint names that line, and so do the table, the stop and the machine
interface. The inlined functions that begin there are hidden; "step" enters them one at a time
without moving, each with the line of its own next call or its own first line; "up" shows the
call's line, and "finish" out of an inlined function stops at its caller's next line.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > inl.c <<'END'
  > struct num { int n; int *p; };
  > 
  > static int cmp(const struct num *x, int z)
  > {
  >     int i;
  >     for (i = x->n; i > 0; i--) {
  >         if (x->p[i - 1] != 0) {
  >             return 1;
  >         }
  >     }
  >     return z;
  > }
  > 
  > static int check(const struct num *x)
  > {
  >     return cmp(x, 0);
  > }
  > 
  > __attribute__((noinline)) int outer(const struct num *x, int k)
  > {
  >     if (check(x) <= 0) {
  >         return -1;
  >     }
  >     return x->p[0] * k;
  > }
  > 
  > int main(void)
  > {
  >     int d[2] = { 5, 7 };
  >     struct num x = { 2, d };
  >     return outer(&x, 3);
  > }
  > END
  $ yrc -g -O2 -T sim.lds inl.c -o inl
  $ zox -nx -batch -ex 'break outer' -ex 'info breakpoints' -ex 'target sim' -ex load -ex run \
  >   -ex bt -ex step -ex bt -ex step -ex bt -ex up -ex finish -ex bt inl 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to|$)' |
  >   sed -E 's/0x807fff[0-9a-f]+/SP/g; s/0x800[0-9a-f]+/ADDR/g'
  Breakpoint 1 at ADDR: file inl.c, line 21.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in outer at inl.c:21
  Breakpoint 1, outer (x=SP, k=3) at inl.c:21
  21\t    if (check(x) <= 0) { (esc)
  #0  outer (x=SP, k=3) at inl.c:21
  #1  ADDR in main () at inl.c:31
  check (x=SP) at inl.c:16
  16\t    return cmp(x, 0); (esc)
  #0  check (x=SP) at inl.c:16
  #1  outer (x=SP, k=3) at inl.c:21
  #2  ADDR in main () at inl.c:31
  cmp (x=SP, z=0) at inl.c:6
  6\t    for (i = x->n; i > 0; i--) { (esc)
  #0  cmp (x=SP, z=0) at inl.c:6
  #1  check (x=SP) at inl.c:16
  #2  outer (x=SP, k=3) at inl.c:21
  #3  ADDR in main () at inl.c:31
  #1  check (x=SP) at inl.c:16
  16\t    return cmp(x, 0); (esc)
  24\t    return x->p[0] * k; (esc)
  #0  outer (x=<value optimized out>, k=3) at inl.c:24
  #1  ADDR in main () at inl.c:31

A temporary breakpoint and "advance" stop the same way.

  $ zox -nx -batch -ex 'tbreak outer' -ex 'target sim' -ex load -ex run -ex bt inl 2>&1 |
  >   grep -E '^(Temp|#)' | sed -E 's/0x807fff[0-9a-f]+/SP/g; s/0x800[0-9a-f]+/ADDR/g'
  Temporary breakpoint 1 at ADDR: file inl.c, line 21.
  Temporary breakpoint 1, outer (x=SP, k=3) at inl.c:21
  #0  outer (x=SP, k=3) at inl.c:21
  #1  ADDR in main () at inl.c:31
  $ zox -nx -batch -ex 'break main' -ex 'target sim' -ex load -ex run -ex 'advance outer' inl 2>&1 |
  >   tail -2 | sed -E 's/0x807fff[0-9a-f]+/SP/g'
  outer (x=SP, k=3) at inl.c:21
  21\t    if (check(x) <= 0) { (esc)

To the machine interface the breakpoint, the stop and each step into an inlined function name
the same function and line.

  $ printf '%s\n' '-target-select sim' '-target-download' '-break-insert outer' '-exec-run' \
  >   '-exec-step' '-exec-step' | zox -q -nx -i=mi inl | mi-check | awk '/^(\^done,bkpt|\*stopped)/ {
  >     s = $0; out = ""
  >     while (match(s, /(reason|func|line)="[^"]*"/)) {
  >       out = out " " substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH)
  >     }
  >     print substr(out, 2) }'
  func="outer" line="21"
  reason="breakpoint-hit" func="outer" line="21"
  reason="end-stepping-range" func="check" line="16"
  reason="end-stepping-range" func="cmp" line="6"

Three functions inlined into each other, all beginning where the function they are inlined into
does its work, are entered one level at a time, in every ABI and byte order and at each level of
optimization.

  $ cat > deep.c <<'END'
  > volatile int sink;
  > static int leaf(int v)
  > {
  >     sink = v;
  >     return v + 1;
  > }
  > static int mid(int v)
  > {
  >     return leaf(v * 2) + 3;
  > }
  > static int top(int v)
  > {
  >     return mid(v + 5) * 7;
  > }
  > __attribute__((noinline)) int entry(int v)
  > {
  >     int r = top(v);
  >     sink = r;
  >     return r;
  > }
  > int main(void)
  > {
  >     return entry(4) & 0x7f;
  > }
  > END
  $ for abi in 32 n32 64; do for e in EB EL; do for level in -O1 -O2 -Os; do
  >   yrc -mabi=$abi -$e $level -g -T sim.lds deep.c -o deep
  >   zox -nx -batch -ex 'break entry' -ex 'target sim' -ex load -ex run -ex step -ex step \
  >     -ex step -ex up -ex finish -ex frame deep 2>&1 |
  >     sed -nE 's/^Breakpoint 1 at .*line ([0-9]+)\.$/\1/p
  >       s/^(Breakpoint 1, )?([a-z]+) \(.*\) at deep\.c:([0-9]+)$/\2:\3/p
  >       s/^#([01])  ([a-z]+) .*:([0-9]+)$/#\1 \2:\3/p' | paste -sd' '
  > done; done; done | sort | uniq -c
       18 17 entry:17 top:13 mid:9 leaf:4 #1 mid:9 #0 top:13

Stepping by instructions hides nothing: "stepi" onto the first instruction of the innermost one
shows it.

  $ yrc -g -O2 -T sim.lds deep.c -o deep
  $ zox -nx -batch -ex 'break entry' -ex 'target sim' -ex load -ex run -ex stepi -ex stepi -ex bt \
  >   deep 2>&1 | grep '^#' | sed -E 's/0x800[0-9a-f]+/ADDR/g'
  #0  leaf (v=18) at deep.c:4
  #1  mid (v=<value optimized out>) at deep.c:9
  #2  top (v=4) at deep.c:13
  #3  entry (v=4) at deep.c:17
  #4  ADDR in main () at deep.c:23

A function called from an expression leaves the stop as it found it: the inlined functions still
hidden stay hidden and those that "step" revealed stay shown, and the next "step" enters the next
one and shows it, as it does after a silent breakpoint.

  $ zox -nx -batch -ex 'tbreak entry' -ex 'target sim' -ex load -ex run -ex 'print entry(1)' \
  >   -ex 'frame' -ex step -ex 'print entry(2)' -ex bt -ex step deep 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to|Temporary|$)' |
  >   sed -E 's/0x800[0-9a-f]+/ADDR/g'
  17\t    int r = top(v); (esc)
  $1 = 112
  #0  entry (v=4) at deep.c:17
  17\t    int r = top(v); (esc)
  top (v=4) at deep.c:13
  13\t    return mid(v + 5) * 7; (esc)
  $2 = 126
  #0  top (v=4) at deep.c:13
  #1  entry (v=4) at deep.c:17
  #2  ADDR in main () at deep.c:23
  mid (v=<value optimized out>) at deep.c:9
  9\t    return leaf(v * 2) + 3; (esc)
  $ printf '%s\n' 'break entry' 'commands' 'silent' 'end' 'target sim' load run step |
  >   zox -nx -batch -x /dev/stdin deep 2>&1 | tail -2
  top (v=4) at deep.c:13
  13\t    return mid(v + 5) * 7; (esc)

"next" from there finishes the line of the call in one command, through all the inlined code of
that line, and so does "next" from a read interrupted in the run time's inlined call of the
monitor (see the simulator's transcripts).

  $ for abi in 32 n32 64; do for e in EB EL; do for level in -O1 -O2 -Os; do
  >   for program in inl:outer deep:entry; do
  >     yrc -mabi=$abi -$e $level -g -T sim.lds ${program%:*}.c -o ${program%:*}
  >     zox -nx -batch -ex "break ${program#*:}" -ex 'target sim' -ex load -ex run -ex next \
  >       ${program%:*} 2>&1 | tail -1 | cut -f1 | paste -sd' ' | sed "s/^/${program%:*} /"
  > done; done; done; done | sort | uniq -c
       18 deep 19
       18 inl 24
