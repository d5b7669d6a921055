A stub that garbles its first reply is asked again; one that refuses to write memory or registers
makes those writes fail instead of passing for done; one that falls silent is given up on.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ stub() { echo "target remote | python3 $SUPPORT/scripted_stub.py $*"; }
  $ zox -nx -batch -ex 'file prog' -ex 'set debug remote 1' -ex "$(stub --garble)" -ex 'print/x $pc' 2>&1 |
  >   grep -E '^(Bad checksum|Packet received: P|\$)'
  Bad checksum, sentsum=0x0, csum=0xc2, buf=PacketSize=200
  Packet received: PacketSize=200
  $1 = 0x80010020

  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex "$(stub --refuse M --refuse X)" -ex 'print *(int *) 0xffffffff80010000' \
  >   -ex 'set var *(int *) 0xffffffff80010000 = 1' 2>&1 | grep -v -e '^_start' -e '^13'
  $1 = 0
  Cannot access memory at address 0x80010000

  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex "$(stub --refuse P --refuse G)" -ex 'set $pc = 4' -ex 'print 2' 2>&1 |
  >   grep -v -e '^_start' -e '^13'
  Could not write registers; remote failure reply ''
  $1 = 2

  $ zox -nx -batch -ex 'file prog' -ex 'set remotetimeout 1' -ex "$(stub --silent g)" -ex 'print 3' 2>&1 |
  >   grep -v -e '^_start' -e '^13'
  Ignoring packet error, continuing...
  Could not fetch registers from the target
  $1 = 3

Replies spoilt at random (cut short, garbled, huge, with runs past their end, frames inside
frames, stray bytes, notifications and bad checksums) give errors and warnings, never a crash,
a hang or an internal error, in either protocol mode. A stop that never comes is given up on
when the watchdog expires.

  $ for seed in $(seq 1 8); do
  >   for target in remote extended-remote; do
  >     extra=$([ $target = remote ] || echo --non-stop)
  >     zox -nx -batch -ex 'file prog' -ex 'set remotetimeout 1' -ex 'set watchdog 3' \
  >       -ex "target $target | python3 $SUPPORT/scripted_stub.py --chaos $seed --threads 3 $extra" \
  >       -ex 'print/x $pc' -ex 'x/8x 0x80010000' -ex 'info registers' -ex 'set var *(int *) 0x80010000 = 1' \
  >       -ex 'set var $pc = 0x80010100' -ex 'break main' -ex 'watch *(int *) 0x80010100' -ex continue \
  >       -ex stepi -ex 'info threads' -ex 'thread 2' -ex 'find 0x80010000, +0x100, 1' -ex 'monitor hi' \
  >       -ex detach > out 2>&1
  >     status=$?
  >     if [ $status -ge 128 ] || grep -qiE 'internal|sanitizer|runtime error' out; then
  >       echo "seed $seed, $target: status $status"; grep -iE 'internal|sanitizer|runtime error' out
  >     fi
  >   done
  > done

A tracepoint whose condition makes its definition longer than the stub's packets is refused
before anything is sent, and a shorter one then starts the run.

  $ long=$(seq -s + 1 79)
  $ zox -nx -batch -ex 'file prog' -ex "target remote | python3 $SUPPORT/scripted_stub.py --trace 1" \
  >   -ex 'trace *0x80010100' -ex "condition 1 *(int *) 0x80010200 == $long" -ex tstart \
  >   -ex 'condition 1 *(int *) 0x80010200 == 1' -ex tstart -ex tstatus 2>&1 | sed -n '/^Tracepoint 1 at/,$p' | head -3
  Tracepoint 1 at 0x80010100: file prog.c, line 1.
  Tracepoint 1's definition is too long for a remote packet.
  Trace is running on the target.
