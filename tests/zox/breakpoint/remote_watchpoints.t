Against a stub that has watchpoint hardware, "watch" and "rwatch" plant Z2 and Z3 requests. The
requests carry the address cut to the architecture's width, as the stub's stop reply gives it back
when it names the watchpoint that fired; the debugger steps past the access with the
watchpoints lifted, then reports the change. A read watchpoint whose value changed meanwhile was
a write, and is not reported until a read leaves the value as it was.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int g;\nshort h;\nint main(void) { return g + h; }\n' > w.c
  $ yrc -g -T sim.lds w.c -o w
  $ zox -nx -batch -ex 'set width 0' -ex 'file w' -ex "target remote | python3 $SUPPORT/scripted_stub.py" \
  >   -ex 'set debug remote 1' -ex 'watch g' -ex 'rwatch h' -ex continue -ex 'delete 2' \
  >   -ex continue -ex 'info watchpoints' 2>log | sed 1,2d | sed 's| at .*/platform/| at .../platform/|'
  Hardware watchpoint 1: g
  Hardware read watchpoint 2: h
  Hardware read watchpoint 2: h
  
  Value = 257
  _start () at .../platform/runtime/start/crti.S:13
  13\t\tlui\t$sp, 0x8080 (esc)
  Hardware watchpoint 1: g
  
  Old value = 0
  New value = 16843009
  _start () at .../platform/runtime/start/crti.S:13
  13\t\tlui\t$sp, 0x8080 (esc)
  Num     Type           Disp Enb Address    What
  1       hw watchpoint  keep y              g
  \tbreakpoint already hit 1 time (esc)
  $ grep -o 'Sending packet: \$[Zz][^#]*' log | sort | uniq -c
        6 Sending packet: $Z2,80010d70,4
        4 Sending packet: $Z3,80010d74,2
        6 Sending packet: $z2,80010d70,4
        4 Sending packet: $z3,80010d74,2

A stub that turns the request down leaves the program where it is, with the reason.

  $ zox -nx -batch -ex 'set width 0' -ex 'file w' -ex "target remote | python3 $SUPPORT/scripted_stub.py --refuse Z2" \
  >   -ex 'watch g' -ex continue 2>&1 | sed 1,2d
  Hardware watchpoint 1: g
  Warning:
  Could not insert hardware watchpoint 1.
  Could not insert hardware breakpoints:
  You may have requested too many hardware breakpoints/watchpoints.

The stub's hardware limits are settings: none are used at 0 (a software watchpoint, and a read
watchpoint cannot be had), one at 1, and a negative limit (shown unsigned) is no limit.

  $ for limit in 0 1 -1; do
  >   zox -nx -batch -ex 'file w' -ex "target remote | python3 $SUPPORT/scripted_stub.py" \
  >     -ex "set remote hardware-watchpoint-limit $limit" -ex 'show remote hardware-watchpoint-limit' \
  >     -ex 'watch g' -ex 'rwatch h' 2>&1 | tail -3
  > done
  The maximum number of target hardware watchpoints is 0.
  Watchpoint 1: g
  Target does not support this type of hardware watchpoint.
  The maximum number of target hardware watchpoints is 1.
  Hardware watchpoint 1: g
  Target can only support one kind of HW watchpoint at a time.
  The maximum number of target hardware watchpoints is 4294967295.
  Hardware watchpoint 1: g
  Hardware read watchpoint 2: h

An access watchpoint that saw a change reports the old and the new value; in the machine
interface both are fields of the one "value" tuple.

  $ printf '%s\n' "-target-select remote | python3 $SUPPORT/scripted_stub.py" '-break-watch -a g' \
  >   -exec-continue | zox -nx -q -i mi w 2>&1 | grep -o 'reason="access.*value={[^}]*}'
  reason="access-watchpoint-trigger",hw-awpt={number="1",exp="g"},value={old="0",new="16843009"}

One hardware watchpoint covers no more than a pointer: on this n32 program (4-byte pointers) an
8-byte value is watched in software, while an n64 program's pointers are 8 bytes wide.

  $ printf 'long long g64;\nint main(void) { return (int) g64; }\n' > wide.c
  $ yrc -g -T sim.lds wide.c -o wide32 && yrc -mabi=64 -g -T sim.lds wide.c -o wide64
  $ for prog in wide32 wide64; do
  >   zox -nx -batch -ex "file $prog" -ex "target remote | python3 $SUPPORT/scripted_stub.py" \
  >     -ex 'watch g64' -ex 'watch *(long long *) &g64' -ex 'watch *(int *) &g64' 2>&1 | tail -3
  > done
  Watchpoint 1: g64
  Watchpoint 2: *(long long *) &g64
  Hardware watchpoint 3: *(int *) &g64
  Hardware watchpoint 1: g64
  Hardware watchpoint 2: *(long long *) &g64
  Hardware watchpoint 3: *(int *) &g64
