The session log records what went each way, a line per direction, and ends when the line closes;
the error messages printed in between do not end it.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 3; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'set remotelogfile log' -ex 'target remote | stub prog' \
  >   -ex 'print *(int *) 0' -ex continue 2>&1 | grep -v -e '^_start' -e '^13'
  Cannot access memory at address 0x0
  
  Program exited with code 03.
  $ head -5 log
  
  w +$qSupported#37
  r +$PacketSize=4000;QStartNoAckMode+;ConditionalTracepoints+#70
  w +$QStartNoAckMode#b0
  r +$OK#9a
  $ grep -c '^w \$m0,4#fd' log
  1
  $ tail -2 log
  r $W03#ba
  End of log

In hexadecimal every byte has a blank before it.

  $ zox -nx -batch -ex 'file prog' -ex 'set remotelogfile log' -ex 'set remotelogbase hex' \
  >   -ex 'target remote | stub prog' > /dev/null 2>&1
  $ sed -n 2p log
  w  2b 24 71 53 75 70 70 6f 72 74 65 64 23 33 37
