A stub that reports a shared-library event stops the program there when "stop-on-solib-events"
is set: the stop names the event and shows no frame.

  $ zox -nx -batch -ex "target remote | python3 $SUPPORT/scripted_stub.py --answer 'c=T05library:;'" \
  >   -ex 'set stop-on-solib-events 1' -ex continue -ex 'info program' 2>&1 | sed 1d
  Stopped due to shared library event
  Debugging a target over a serial line.
  Program stopped at 0x80010020.
  Type "info stack" or "info registers" for more information.
