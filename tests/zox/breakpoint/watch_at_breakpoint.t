A store in a branch's delay slot completes only when the branch arrives at its target, so a
watchpoint's change and a breakpoint at that target explain one stop. Both are reported, the
watchpoint's change first, whichever was set first.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > w.cc <<'END'
  > int out[4];
  > 
  > __attribute__((noinline)) void walk(int n) {
  >   for (int i = 0; i < n; i++)
  >     out[i & 3] += n;
  > }
  > 
  > __attribute__((noinline)) int sink(int n) {
  >   return n + 1;
  > }
  > 
  > __attribute__((noinline)) void mark(int n) {
  >   out[1] = n;
  > }
  > 
  > __attribute__((noinline)) int call(int n) {
  >   out[2] = n;
  >   return sink(n);
  > }
  > 
  > int main() {
  >   walk(11);
  >   mark(5);
  >   return call(7);
  > }
  > END
  $ z() { zox -nx -batch -ex 'file w' -ex 'target sim' -ex load "$@" 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to)' |
  >   sed -E 's/0x[0-9a-f]+/ADDR/g'; }
  $ slots() { kodrim -d w | grep -A1 -E "$1" | grep -E "$2"; }

At -Os the loop's store sits in the slot of the branch back to the loop's head, the return's store
in the slot of `jr ra`, and the store before the call in the slot of `jal`.

  $ yrc++ -g -Os -mabi=32 -EL -T sim.lds w.cc -o w
  $ slots 'bne|jr|jal' 'sw\s+a[01],[048]\(at\)' | sed -E 's/^ *[0-9a-f]+:\s+[0-9a-f]+\s+//'
  sw\ta1,0(at) (esc)
  sw\ta0,4(at) (esc)
  sw\ta0,8(at) (esc)

The breakpoint on the loop's head is met at every arrival; the second and the sixth arrivals carry
a change of `out[0]`, with the watchpoint set after the breakpoint and before it.

  $ z -ex 'break w.cc:5' -ex run -ex 'watch out[0]' -ex continue -ex continue -ex continue \
  >   -ex continue -ex continue
  Breakpoint 1 at ADDR: file w.cc, line 5.
  
  Breakpoint 1, walk (n=11) at w.cc:5
  5\t    out[i & 3] += n; (esc)
  Watchpoint 2: out[0]
  Watchpoint 2: out[0]
  
  Old value = 0
  New value = 11
  
  Breakpoint 1, walk (n=11) at w.cc:5
  5\t    out[i & 3] += n; (esc)
  
  Breakpoint 1, walk (n=11) at w.cc:5
  5\t    out[i & 3] += n; (esc)
  
  Breakpoint 1, walk (n=11) at w.cc:5
  5\t    out[i & 3] += n; (esc)
  
  Breakpoint 1, walk (n=11) at w.cc:5
  5\t    out[i & 3] += n; (esc)
  Watchpoint 2: out[0]
  
  Old value = 11
  New value = 22
  
  Breakpoint 1, walk (n=11) at w.cc:5
  5\t    out[i & 3] += n; (esc)
  $ z -ex 'break walk' -ex run -ex 'watch out[0]' -ex 'break w.cc:5' -ex continue \
  >   -ex continue
  Breakpoint 1 at ADDR: file w.cc, line 4.
  
  Breakpoint 1, walk (n=11) at w.cc:4
  4\t  for (int i = 0; i < n; i++) (esc)
  Watchpoint 2: out[0]
  Breakpoint 3 at ADDR: file w.cc, line 5.
  
  Breakpoint 3, walk (n=11) at w.cc:5
  5\t    out[i & 3] += n; (esc)
  Watchpoint 2: out[0]
  
  Old value = 0
  New value = 11
  
  Breakpoint 3, walk (n=11) at w.cc:5
  5\t    out[i & 3] += n; (esc)

A return whose slot stores, arriving at a temporary breakpoint on the return address; and a call
whose slot stores, arriving at a breakpoint on the callee, with two watchpoints that both change.

  $ z -ex 'break mark' -ex run -ex 'watch out[1]' -ex 'tbreak *$ra' -ex continue
  Breakpoint 1 at ADDR: file w.cc, line 13.
  
  Breakpoint 1, mark (n=5) at w.cc:13
  13\t  out[1] = n; (esc)
  Watchpoint 2: out[1]
  Temporary breakpoint 3 at ADDR: file w.cc, line 24.
  Watchpoint 2: out[1]
  
  Old value = 33
  New value = 5
  
  Temporary breakpoint 3, main () at w.cc:24
  24\t  return call(7); (esc)
  $ z -ex 'break call' -ex 'break sink' -ex run -ex 'watch out[2]' -ex 'watch out[2] * 2' \
  >   -ex continue
  Breakpoint 1 at ADDR: file w.cc, line 17.
  Breakpoint 2 at ADDR: file w.cc, line 9.
  
  Breakpoint 1, call (n=7) at w.cc:17
  17\t  out[2] = n; (esc)
  Watchpoint 3: out[2]
  Watchpoint 4: out[2] * 2
  Watchpoint 3: out[2]
  
  Old value = 33
  New value = 7
  Watchpoint 4: out[2] * 2
  
  Old value = 66
  New value = 14
  
  Breakpoint 2, sink (n=7) at w.cc:9
  9\t  return n + 1; (esc)

The same in the other byte order and the other two ABIs.

  $ for abi in 'n32 -EB' '64 -EB' '32 -EB'; do
  >   yrc++ -g -Os -mabi=$abi -T sim.lds w.cc -o w || exit 1
  >   z -ex 'break w.cc:5' -ex run -ex 'watch out[0]' -ex continue | grep -A2 '^Old'
  > done
  Old value = 0
  New value = 11
  
  Old value = 0
  New value = 11
  
  Old value = 0
  New value = 11
  

The same holds for a target's watchpoint hardware: this stub's watchpoint stops with the pc at a
breakpoint, and each kind's message comes before the breakpoint's. A read watchpoint reports only
a read that leaves the value as it was, so for it and for an access watchpoint that sees no change
the stub's memory already holds what the watched bytes read after the stop.

  $ printf 'int g;\nint main(void) { return g; }\n' > hw.c
  $ yrc -g -T sim.lds hw.c -o hw
  $ g=$(vyn hw | awk '$3 == "g" { print substr($1, 9) }')
  $ for case in watch rwatch,01010101 awatch awatch,01010101; do
  >   kind=${case%,*} held=${case#$kind}
  >   zox -nx -batch -ex 'file hw' \
  >     -ex "target remote | python3 $SUPPORT/scripted_stub.py --watch-pc ffffffff80010028 ${held:+--memory $g=${held#,}}" \
  >     -ex 'break *0x80010028' -ex "$kind g" -ex continue 2>&1 | sed '1,2d; s|/.*/platform/|.../platform/|'
  > done
  Breakpoint 1 at 0x80010028: file .../platform/runtime/start/crti.S, line 15.
  Hardware watchpoint 2: g
  Hardware watchpoint 2: g
  
  Old value = 0
  New value = 16843009
  
  Breakpoint 1, _start () at .../platform/runtime/start/crti.S:15
  15\t\tlui\t$gp, %hi(_gp) (esc)
  Breakpoint 1 at 0x80010028: file .../platform/runtime/start/crti.S, line 15.
  Hardware read watchpoint 2: g
  Hardware read watchpoint 2: g
  
  Value = 16843009
  
  Breakpoint 1, _start () at .../platform/runtime/start/crti.S:15
  15\t\tlui\t$gp, %hi(_gp) (esc)
  Breakpoint 1 at 0x80010028: file .../platform/runtime/start/crti.S, line 15.
  Hardware access (read/write) watchpoint 2: g
  Hardware access (read/write) watchpoint 2: g
  
  Old value = 0
  New value = 16843009
  
  Breakpoint 1, _start () at .../platform/runtime/start/crti.S:15
  15\t\tlui\t$gp, %hi(_gp) (esc)
  Breakpoint 1 at 0x80010028: file .../platform/runtime/start/crti.S, line 15.
  Hardware access (read/write) watchpoint 2: g
  Hardware access (read/write) watchpoint 2: g
  
  Value = 16843009
  
  Breakpoint 1, _start () at .../platform/runtime/start/crti.S:15
  15\t\tlui\t$gp, %hi(_gp) (esc)
