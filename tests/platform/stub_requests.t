The stub answers a request that does not decode, or whose data does not fit what it names, with
an error, and changes nothing. `ask` sends one request to the stub serving `sum` and prints the
reply; the memory and the register written are read back after each refusal.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/programs/sum.c sum.c
  $ yrc -g -T sim.lds sum.c -o sum
  $ total=$(vyn sum | sed -n 's/^ffffffff\([0-9a-f]*\) B total$/\1/p')
  $ cat > client.py <<'EOF'
  > import subprocess, sys
  > from packet_framing import Peer
  > stub = subprocess.Popen(['stub', 'sum'], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
  > peer = Peer(stub.stdout, stub.stdin)
  > def ask(body):
  >     peer.send(body.encode('latin-1'))
  >     return peer.read_packet().decode('latin-1')
  > def peak_kib():
  >     with open(f'/proc/{stub.pid}/status') as status:
  >         return next(int(line.split()[1]) for line in status if line.startswith('VmHWM:'))
  > exec(sys.stdin.read())
  > stub.stdin.write(b'$k#6b')
  > stub.stdin.close()
  > print('stub status', stub.wait())
  > EOF
  $ python3 client.py <<EOF
  > for request in ('X$total,1:}', 'X$total,2:}]}', 'M$total,1:7', 'M$total,1:7d7d', 'm$total,1x',
  >                 'P1d=' + '11' * 64, 'P1d=' + '11' * 7, 'p1dx', 'p000000001d', 'G' + '0' * 16,
  >                 'cxyz', 'C05x', 'C05;', 'S5', 'vCont;c;x', 'vCont;C', 'vCont;c:1x', 'Hgz',
  >                 'QTDisconnected:2',
  >                 'X$total,1:}]', 'P1d=' + '22' * 8, 'Hg0', 'Hc-1', 'QTDisconnected:1'):
  >     print(f'{request[:24]:24} {ask(request):3} {ask("m$total,4")} {ask("p1d")}')
  > EOF
  X80010e00,1:}            E01 00000000 0000000000000000
  X80010e00,2:}]}          E01 00000000 0000000000000000
  M80010e00,1:7            E01 00000000 0000000000000000
  M80010e00,1:7d7d         E01 00000000 0000000000000000
  m80010e00,1x             E01 00000000 0000000000000000
  P1d=11111111111111111111 E01 00000000 0000000000000000
  P1d=11111111111111       E01 00000000 0000000000000000
  p1dx                     E01 00000000 0000000000000000
  p000000001d              E01 00000000 0000000000000000
  G0000000000000000        E01 00000000 0000000000000000
  cxyz                     E01 00000000 0000000000000000
  C05x                     E01 00000000 0000000000000000
  C05;                     E01 00000000 0000000000000000
  S5                       E01 00000000 0000000000000000
  vCont;c;x                E01 00000000 0000000000000000
  vCont;C                  E01 00000000 0000000000000000
  vCont;c:1x               E01 00000000 0000000000000000
  Hgz                      E01 00000000 0000000000000000
  QTDisconnected:2         E01 00000000 0000000000000000
  X80010e00,1:}]           OK  7d000000 0000000000000000
  P1d=2222222222222222     OK  7d000000 2222222222222222
  Hg0                      OK  7d000000 2222222222222222
  Hc-1                     OK  7d000000 2222222222222222
  QTDisconnected:1         OK  7d000000 2222222222222222
  stub status 0

A request longer than the packet size that the stub announces (0x4000 bytes) is read to its end
but not kept: it is refused with a message, and the stub's memory does not grow with it.

  $ python3 client.py <<EOF
  > ask('qSupported')
  > before = peak_kib()
  > stub.stdin.write(b'\$' + b'a' * (64 << 20) + b'#00')
  > stub.stdin.flush()
  > print(stub.stdout.read(1), peer.read_packet(), ask('m$total,4'))
  > print('grew by less than 8 MiB' if peak_kib() - before < 8 << 10 else 'grew by %d KiB' % (peak_kib() - before))
  > EOF
  stub: dropped a request of 67108864 bytes; at most 16384 are taken
  b'+' b'E01' 00000000
  grew by less than 8 MiB
  stub status 0

A program that idles in a branch to itself runs under "continue" until it is interrupted, as it
does on the simulator itself; the interrupt stops it in the loop. It is first brought to the loop,
so that the interrupt cannot come before it gets there.

  $ cat > spin.c <<'EOF'
  > int counter;
  > int main(void) {
  >   counter = 1;
  >   __asm__ volatile("1: b 1b\n nop");
  >   return 0;
  > }
  > EOF
  $ yrc -g -T sim.lds spin.c -o spin
  $ python3 - <<'EOF'
  > from terminal import *
  > zox = debugger('spin')
  > zox.command('target remote | stub spin')
  > zox.command('tbreak spin.c:4')
  > zox.command('continue')
  > zox.command('set debug remote 1')
  > zox.send('continue\n')
  > zox.expect('Sending packet: $vCont;c')
  > zox.send(control('c'))
  > zox.expect('Program received signal ')
  > print(zox.expect('\n'))
  > zox.expect(PROMPT)
  > zox.command('set debug remote 0')
  > print(zox.command('x/i $pc'))
  > EOF
  SIGINT, Interrupt.
  => 0x80010120 <main+32>:\tb\t0x80010120 <main+32> (esc)
     0x80010124 <main+36>:\tnop (esc)

Over TCP the debugger may interrupt with a break, which it sends as the telnet command IAC BRK,
and with a break and a "g": the program stops the same way, and the stub ends when the debugger
hangs up.

  $ for sequence in BREAK BREAK-g; do
  >   port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  >   stub --port $port spin & stub=$!
  >   SEQUENCE=$sequence PORT=$port python3 - <<'EOF'
  > import os
  > from terminal import *
  > zox = debugger('spin')
  > zox.command('set remote interrupt-sequence ' + os.environ['SEQUENCE'])
  > zox.command('target remote :' + os.environ['PORT'])
  > zox.command('tbreak spin.c:4')
  > zox.command('continue')
  > zox.command('set debug remote 1')
  > zox.send('continue\n')
  > zox.expect('Sending packet: $vCont;c')
  > zox.send(control('c'))
  > zox.expect('Program received signal ')
  > print(zox.expect('\n'))
  > zox.expect(PROMPT)
  > zox.process.kill()
  > zox.process.wait()
  > EOF
  >   wait $stub
  > done
  SIGINT, Interrupt.
  SIGINT, Interrupt.

A breakpoint in the delay slot of a branch is met at the branch, since the two run as one step:
the program stops there, as it does on the simulator, and then runs on.

  $ cat > slot.c <<'EOF'
  > int counter;
  > void f(void) { counter++; }
  > int main(void) {
  >   __asm__ volatile(".set noreorder\n jal f\nslot: addiu $0, $0, 0\n .set reorder" ::: "ra", "memory");
  >   return counter;
  > }
  > EOF
  $ yrc -g -O1 -T sim.lds slot.c -o slot
  $ zox -nx -batch -ex 'target remote | stub slot' -ex 'break *slot' -ex 'continue' -ex 'x/2i $pc' \
  >   -ex 'continue' slot 2>&1 | sed -n '/^Breakpoint/,$p'
  Breakpoint 1 at 0x80010124: file slot.c, line 4.
  
  Breakpoint 1, main () at slot.c:4
  4\t  __asm__ volatile(".set noreorder\\n jal f\\nslot: addiu $0, $0, 0\\n .set reorder" ::: "ra", "memory"); (esc)
  => 0x80010120 <main+8>:\tjal\t0x80010100 <f> (esc)
     0x80010124 <main+12>:\tli\tzero,0 (esc)
  
  Program exited with code 01.
