A trace run against a tracing stub: the definitions of tracepoints and trace state variables go
out as exact requests, then the run's status and its frames come back.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > a.c <<'END'
  > struct s { int a, b; } gs;
  > int g;
  > int f(int n) { int local = n * 2; return local + g; }
  > int main(void) { return f(3); }
  > END
  $ yrc -g -T sim.lds a.c -o a
  $ cat > setup <<'END'
  > file a
  > target remote | python3 $SUPPORT/scripted_stub.py --trace 3
  > trace f
  > actions
  > collect g, local, $regs
  > teval g + 1
  > while-stepping 2
  > collect gs
  > end
  > end
  > trace main if g == 3
  > tvariable $count = 2
  > END
  $ sed -i "s|\$SUPPORT|$SUPPORT|" setup
  $ trace() {
  >   zox -nx -batch -x setup "$@" 2>log | sed '/^_start ()/,/created, with/d'
  >   grep -v -e 'Sending packet: \$[gmM]' -e '^Packet received: ' log | sed 's/#..\.\.\.Ack$//'
  > }

Before a run the stub reports that none has been made. Each tracepoint is one definition with its
address, enable state, step and pass counts, then one request for each string of its collection:
the register mask, the global's memory range with the locals' and the evaluation's programs, and
the stepping block's range after an "S". A condition goes as bytecode when the stub takes it.

  $ trace -ex tstatus -ex 'set debug remote 1' -ex tstart | grep -v '^Sending packet: \$QTro'
  No trace has been run on the target.
  Not looking at any trace frame.
  Sending packet: $QTinit
  Sending packet: $QTDP:1:ffffffff80010118:E:2:0-
  Sending packet: $QTDP:-1:ffffffff80010118:R03FFFFFFFFFFFFFFFFFFFFFF-
  Sending packet: $QTDP:-1:ffffffff80010118:M-1,ffffffff80010db0,4X0000000A,26001d22080222040c27X00000010,2480010db01620191620220102162027-
  Sending packet: $QTDP:-1:ffffffff80010118:SM-1,ffffffff80010db4,8
  Sending packet: $QTDP:2:ffffffff80010168:E:0:0:Xe,2480010db0162019162022031327
  Sending packet: $QTDV:1:0000000000000002:0:636f756e74
  Sending packet: $QTStart
  Sending packet: $k

A stopped run's status counts its frames; selecting one names its tracepoint and makes its
line known, and leaving the frames forgets both. A frame past the last is refused by the stub.

  $ trace -ex tstart -ex tstatus -ex tstop -ex tstatus -ex 'tfind' -ex tstatus \
  >   -ex 'print $trace_frame' -ex 'print $tracepoint' -ex 'print $trace_line' -ex 'tfind 99' \
  >   -ex 'tfind none' -ex 'print $trace_frame' -ex 'print $trace_line' -ex 'tfind -2' \
  >   -ex 'info tvariables' -ex 'set debug remote 1' -ex 'tfind range 0x100' \
  >   -ex 'tfind outside 0x10, 0x20' -ex 'tfind pc 0x30' -ex 'tfind tracepoint 1' | grep -v QTro
  Trace is running on the target.
  Trace will stop if ZOX disconnects.
  Collected 0 trace frames.
  Not looking at any trace frame.
  Trace stopped by a tstop command.
  Collected 3 trace frames.
  Trace buffer has 4096 bytes free.
  Not looking at any trace frame.
  Trace stopped by a tstop command.
  Collected 3 trace frames.
  Trace buffer has 4096 bytes free.
  Looking at trace frame 0, tracepoint 1.
  $1 = 0
  $2 = 1
  $3 = 13
  $4 = -1
  $5 = -1
  Name\t\t  Initial\tCurrent (esc)
  $count            2             1
  Target failed to find requested trace frame.
  invalid input (-2 is less than zero)
  Sending packet: $QTFrame:range:100:101
  Sending packet: $QTFrame:outside:10:20
  Sending packet: $QTFrame:pc:30
  Sending packet: $QTFrame:tdp:1
  Sending packet: $k

The expressions of "default-collect" come first at every tracepoint, even one without actions.
Two ranges apart by no more than 16 bytes merge into one request; a wider gap keeps them apart.

  $ zox -nx -batch -ex 'file a' -ex "target remote | python3 $SUPPORT/scripted_stub.py --trace 1" \
  >   -ex 'set default-collect $regs' -ex 'trace main' -ex 'set debug remote 1' -ex tstart 2>&1 |
  >   grep -o 'QTDP[^#]*'
  QTDP:1:ffffffff80010168:E:0:0-
  QTDP:-1:ffffffff80010168:R03FFFFFFFFFFFFFFFFFFFFFF
  $ printf 'file a\ntrace main\nactions\ncollect {int} 0x1000, {int} 0x1010, {int} 0x1025\nend\n' > ranges
  $ zox -nx -batch -x ranges -ex "target remote | python3 $SUPPORT/scripted_stub.py --trace 1" \
  >   -ex 'set debug remote 1' -ex tstart 2>&1 | grep -o 'QTDP[^#]*'
  QTDP:1:ffffffff80010168:E:0:0-
  QTDP:-1:ffffffff80010168:M-1,0000000000001000,14M-1,0000000000001025,4
