Through a terminal line, the line is made raw at the speed asked for, with hardware flow control
when it is on.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ python3 $SUPPORT/pty_line.py python3 $SUPPORT/scripted_stub.py > first &
  $ until [ -s first ]; do sleep 0.1; done; line=$(cat first)
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'show remoteflow' -ex 'set remotebaud 9600' \
  >   -ex 'set remoteflow on' -ex "target remote $line" -ex "shell python3 -c '
  > import sys, termios
  > attributes = termios.tcgetattr(open(sys.argv[1]))
  > print(attributes[4] == termios.B9600, bool(attributes[2] & termios.CRTSCTS), attributes[3])
  > ' $line" -ex 'print/x $pc' 2>&1 | grep -v -e '^_start' -e '^13'
  Hardware flow control is off.
  True True 0
  $1 = 0x80010020
  $ wait

Only the speeds of the table are taken; the nearest ones are named.

  $ python3 $SUPPORT/pty_line.py python3 $SUPPORT/scripted_stub.py > second &
  $ until [ -s second ]; do sleep 0.1; done; line=$(cat second)
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'set remotebaud 100' -ex "target remote $line" \
  >   -ex 'set remotebaud 20' -ex "target remote $line" -ex 'set remotebaud 460800' \
  >   -ex "target remote $line" -ex 'set remotebaud 115200' -ex "target remote $line" \
  >   -ex 'print/x $pc' 2>&1 | grep -v -e '^_start' -e '^13' | sed "s|$line|LINE|"
  warning: Invalid baud rate 100.  Closest values are 75 and 110.
  LINE: Invalid argument.
  warning: Invalid baud rate 20.  Minimum value is 50.
  LINE: Invalid argument.
  warning: Invalid baud rate 460800.  Maximum value is 230400.
  LINE: Invalid argument.
  $1 = 0x80010020
  $ wait

An interrupt during the connection ends it at once, even while a reply is awaited, and the
remote target is gone again.

  $ python3 $SUPPORT/pty_line.py python3 $SUPPORT/scripted_stub.py --silent qSupported \
  >   --log asked > third &
  $ until [ -s third ]; do sleep 0.1; done; line=$(cat third)
  $ session() { python3 -c "from terminal import *; import os, time; $(cat)"; }
  $ session <<END
  > zox = debugger('prog')
  > zox.command('set remotetimeout 1000')
  > zox.send('target remote $line\n')
  > while not os.path.exists('asked') or not open('asked').read():
  >     time.sleep(0.1)
  > zox.send(control('c'))
  > print(zox.expect(PROMPT).split('\n')[-2])
  > print(zox.command('info target').split('\n')[0])
  > END
  ^CQuit
  Symbols from "*/prog". (glob)
  $ kill $!; wait
