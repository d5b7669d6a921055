A program debugged through the stub on a pipe answers as it does on the simulator itself.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > sum.c <<'END'
  > int total;
  > int add(int a, int b) { return a + b; }
  > int main(void) {
  >   int i;
  >   for (i = 0; i < 4; i++) total = add(total, i);
  >   return total;
  > }
  > END
  $ yrc -g -T sim.lds sum.c -o sum
  $ session() {
  >   zox -nx -batch -ex 'file sum' "$@" -ex 'break add' -ex 'continue' -ex 'bt' -ex 'finish' \
  >     -ex 'continue' -ex 'print a + b' -ex 'delete' -ex 'stepi' -ex 'info registers pc' \
  >     -ex 'continue' -ex 'print $_exitcode' 2>&1
  > }
  $ session -ex 'target sim' -ex load -ex 'break main' -ex run | sed '1,/^Breakpoint 1,/d' > sim.out
  $ session -ex 'target remote | stub sum' -ex 'break main' -ex continue |
  >   sed '1,/^Breakpoint 1,/d' > remote.out
  $ diff sim.out remote.out && grep -E '^(\$|Program exited|Value returned)' remote.out
  Value returned is $1 = 0
  $2 = 1
  Program exited with code 06.
  $3 = 6

The handshake asks for the stub's features, turns acknowledgements off, and asks why it stopped.

  $ zox -nx -batch -ex 'file sum' -ex 'set debug remote 1' -ex 'target remote | stub sum' 2>&1 |
  >   grep -oE '^(Sending packet: \$[^#]*|Packet received: .{0,40})'
  Sending packet: $qSupported
  Packet received: PacketSize=4000;QStartNoAckMode+
  Sending packet: $QStartNoAckMode
  Packet received: OK
  Sending packet: $?
  Sending packet: $g
  Sending packet: $mffffffff80010020,4
  Sending packet: $k

Memory written through the stub reads back, in binary packets.

  $ zox -nx -batch -ex 'file sum' -ex 'target remote | stub sum' -ex 'break add' -ex continue \
  >   -ex 'set var total = 0x247d2300' -ex 'print/x total' 2>&1 | tail -1
  $1 = 0x247d2300

A stub that is not there, or that ends at once, is an ordinary error. Whether the debugger meets
the closed line while writing or while reading depends on timing, so both are shown as one.

  $ zox -nx -batch -ex 'target remote | true' -ex 'print 1' 2>&1 |
  >   sed 's/^putpkt: write failed: Broken pipe\.$/Remote connection closed/'
  Remote connection closed
  $1 = 1
  $ zox -nx -batch -ex 'target remote' 2>&1
  To open a remote debug connection, you need to specify what
  serial device is attached to the remote system
  (e.g. /dev/ttyS0, /dev/ttya, COM1, etc.).

Over TCP the debugger waits until the stub listens.

  $ port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ (sleep 1; exec stub --port $port sum) &
  $ zox -nx -batch -ex 'file sum' -ex "target remote :$port" -ex 'break add' -ex continue \
  >   -ex continue -ex 'print a' -ex 'kill' 2>&1 | grep -E '^(Breakpoint 1,|\$)'
  Breakpoint 1, add (a=0, b=0) at sum.c:2
  Breakpoint 1, add (a=0, b=1) at sum.c:2
  $1 = 0
  $ wait

Loading writes the sections again through the stub.

  $ echo 'int seed = 7; int main(void) { return seed; }' > data.c && yrc -g -T sim.lds data.c -o data
  $ zox -nx -batch -ex 'file data' -ex 'target remote | stub data' -ex 'set var seed = 1' -ex load \
  >   -ex 'print seed' -ex continue 2>&1 | grep -E '^(\$|Program)'
  $1 = 7
  Program exited with code 07.

A stub that knows no breakpoint packets gets breakpoint instructions written into memory instead.

  $ session -ex 'target remote | stub --no-breakpoint-packets sum' -ex 'break main' -ex continue |
  >   sed '1,/^Breakpoint 1,/d' > plain.out
  $ diff sim.out plain.out

Any packet can be sent by hand, and its reply is shown as it came.

  $ zox -nx -batch -ex 'maint packet g' -ex 'file sum' -ex 'target remote | stub sum' \
  >   -ex 'maint packet m80010020,4' -ex 'maint packet qBogus' -ex 'maint packet' 2>&1 | grep -v -e '^_start' -e '^13'
  command can only be used with remote target
  sending: "m80010020,4"
  received: "3c1d8080"
  sending: "qBogus"
  received: ""
  remote-packet command requires packet text as argument
