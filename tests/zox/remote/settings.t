Each optional packet has a setting; with it off the packet is never sent, and the stub's own
announcement does not turn it on again.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ zox -nx -batch -ex 'show remote noack-packet' -ex 'set remote noack-packet off' \
  >   -ex 'show remote noack-packet' -ex 'show remote X-packet' -ex 'set remote Z-packet on' \
  >   -ex 'show remote Z-packet' 2>&1
  Support for the `QStartNoAckMode' packet is auto-detected, currently unknown.
  Support for the `QStartNoAckMode' packet is currently disabled.
  Support for the `X' packet is auto-detected, currently unknown.
  Support for the `Z0' packet is currently enabled.
  Support for the `Z1' packet is currently enabled.
  Support for the `Z2' packet is currently enabled.
  Support for the `Z3' packet is currently enabled.
  Support for the `Z4' packet is currently enabled.
  $ zox -nx -batch -ex 'file prog' -ex 'set remote noack-packet off' -ex 'set debug remote 1' \
  >   -ex 'target remote | stub prog' 2>&1 | grep -e 'received: .*QStartNoAckMode' -e 'Sending.*NoAck'
  Packet received: PacketSize=4000;QStartNoAckMode+;ConditionalTracepoints+
  $ zox -nx -batch -ex 'show remote' 2>&1 | grep -c -- '-packet:  Support'
  38

A stub that does not know "QStartNoAckMode" only goes on acknowledging, even when the packet was
forced on.

  $ zox -nx -batch -ex 'file prog' -ex 'set remote noack-packet on' -ex 'set debug remote 1' \
  >   -ex "target remote | python3 $SUPPORT/scripted_stub.py" -ex 'set debug remote 0' \
  >   -ex 'print/x $pc' -ex 'show remote noack-packet' > out 2>&1
  $ grep -m2 'Sending packet: \$[QH]' out; grep -e '^\$' -e '^Support' out
  Sending packet: $QStartNoAckMode#b0...Ack
  Sending packet: $Hg0#df...Ack
  $1 = 0x80010020
  Support for the `QStartNoAckMode' packet is currently disabled.

A packet forced on that the stub then refuses is an error, not a quiet fallback.

  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'set remote binary-download-packet on' \
  >   -ex "target remote | python3 $SUPPORT/scripted_stub.py --refuse X" \
  >   -ex 'set var *(int *) 0xffffffff80010000 = 1' 2>&1 | grep -v -e '^_start' -e '^13'
  Enabled packet X (binary-download) not recognized by stub

Monitor commands pass through to the stub, which may print before it answers.

  $ zox -nx -batch -ex 'set width 0' -ex 'monitor reset' -ex 'file prog' \
  >   -ex "target remote | python3 $SUPPORT/scripted_stub.py" -ex 'monitor reset halt' 2>&1 |
  >   grep -v -e '^_start' -e '^13'
  "monitor" command not supported by this target.
  running reset halt
  done reset halt

The interrupt sequence is the byte 0x03 unless a break is asked for.

  $ zox -nx -batch -ex 'show remote interrupt-sequence' -ex 'set remote interrupt-sequence BREAK' \
  >   -ex 'show remote interrupt-sequence' -ex 'set remote interrupt-sequence BREAK-g' \
  >   -ex 'show remote interrupt-sequence' -ex 'show remote interrupt-on-connect' 2>&1
  Send the ASCII ETX character (Ctrl-c) to the remote target to interrupt the execution of the program.
  send a break signal to the remote target to interrupt the execution of the program.
  Send a break signal and 'g' a.k.a. Magic SysRq g to the remote target to interrupt the execution of Linux kernel.
  Whether interrupt-sequence is sent to remote target when zox connects to is off.

Memory packets can be held smaller than the stub allows; reads then come in more pieces.

  $ zox -nx -batch -ex 'show remote memory-read-packet-size' \
  >   -ex 'set remote memory-read-packet-size' -ex 'set remote memory-read-packet-size x' \
  >   -ex 'set remote memory-read-packet-size 0x40' -ex 'show remote memory-read-packet-size' \
  >   -ex 'file prog' -ex 'set debug remote 1' -ex 'target remote | stub prog' \
  >   -ex 'output *(char (*)[64]) main' 2>&1 | grep -E '^(The|Arg|Inv|Sending packet: \$m.*,20)' | sed 's/#.*//'
  The memory-read-packet-size is 0. Packets are limited to 399 bytes.
  Argument required (integer, `fixed' or `limited').
  Invalid memory-read-packet-size (bad syntax).
  The memory-read-packet-size is 64. Packets are limited to 64 bytes.
  Sending packet: $m80010100,20
  Sending packet: $m80010120,20

The TCP settings sit under their own prefix, which alone lists them.

  $ zox -nx -batch -ex 'set tcp' -ex 'show tcp' -ex 'show tcp connect-timeout' 2>&1 |
  >   grep -e List -e ' -- ' -e Timeout
  List of set tcp subcommands:
  set tcp auto-retry -- Set auto-retry on socket connect
  set tcp connect-timeout -- Set timeout limit for socket connection
  List of show tcp subcommands:
  show tcp auto-retry -- Show auto-retry on socket connect
  show tcp connect-timeout -- Show timeout limit for socket connection
  Timeout limit for socket connection is 15.
