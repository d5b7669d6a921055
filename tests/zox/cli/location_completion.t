A location completes as a symbol, a source file, or a symbol of the file named before a colon,
whether or not that file's symbols have been read yet. A file name's full stop leaves nothing of
a symbol to complete, so only files are offered there.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > uart.c <<'END'
  > struct sensor { int id; };
  > union sensed { int raw; char bytes[4]; };
  > enum sense_mode { sense_off, sense_on };
  > struct sensor sens_a;
  > union sensed sens_b;
  > enum sense_mode mode;
  > int sensitivity;
  > static int uart_pending;
  > int uart_put(int c) { return c + sens_a.id + sens_b.raw + uart_pending; }
  > int uart_poll(void) { return sensitivity + mode; }
  > END
  $ printf 'int uart_put(int);\nint main(void) { return uart_put(1); }\n' > main.c
  $ yrc -g -T sim.lds uart.c main.c -o u
  $ zox -nx -batch u -ex 'complete break uart.c:uart_p' -ex 'complete list uart.c:uart_' \
  >   -ex "complete break 'uart.c':uart_po" -ex 'complete break nosuch.c:uart_p' \
  >   -ex 'complete break uart.' -ex 'complete break uart_p' -ex 'complete break ua' 2>&1
  break uart.c:uart_pending
  break uart.c:uart_poll
  break uart.c:uart_put
  list uart.c:uart_pending
  list uart.c:uart_poll
  list uart.c:uart_put
  break 'uart.c':uart_poll
  break uart.c
  break uart_pending
  break uart_poll
  break uart_put
  break uart.c
  break uart_pending
  break uart_poll
  break uart_put

After "struct", "union" and "enum" the tags of that kind are offered, not variables.

  $ zox -nx -batch u -ex 'complete ptype struct sen' -ex 'complete whatis union sen' \
  >   -ex 'complete ptype enum sen' -ex 'complete print sizeof (struct sen' -ex 'complete ptype sens' 2>&1
  ptype struct sensor
  whatis union sensed
  ptype enum sense_mode
  print sizeof (struct sensor
  ptype sens_a
  ptype sens_b
  ptype sense_mode
  ptype sense_off
  ptype sense_on
  ptype sensed
  ptype sensitivity
  ptype sensor
