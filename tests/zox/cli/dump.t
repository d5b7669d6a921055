Memory dumped as S-records comes back at an offset; a value dumped raw comes back in part; a
dump that cannot be written is an error.

  $ cat > d.s <<'END'
  > 	.text
  > 	.globl main
  > main:	b main
  > 	nop
  > 	.data
  > 	.globl buf
  > buf:	.ascii "0123456789abcdef"
  > 	.globl copy
  > copy:	.space 16
  > END
  $ as -n32 -o d.o d.s && jov -e main -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o d d.o
  $ zox -nx -batch d -ex 'target sim' -ex load -ex 'break *main' -ex run -ex 'set width 0' \
  >   -ex 'dump binary memory v.bin &buf (char *) &buf + 8' \
  >   -ex 'set $off = (char *) &copy - (char *) 0' -ex 'restore v.bin binary $off 2 6' \
  >   -ex 'x/4xw &copy' -ex 'dump srec memory m.srec &buf (char *) &buf + 16' \
  >   -ex 'restore m.srec 16' -ex 'x/4xw &copy' \
  >   -ex 'dump ihex memory /nonexistent/x &buf &copy' \
  >   -ex 'dump binary memory /nonexistent/x &buf &copy' \
  >   -ex 'dump binary memory /dev/full &buf &copy' -ex 'dump srec memory /dev/full &buf &copy' \
  >   -ex 'dump memory x.bin 0 0x7fffffff' -ex 'dump memory x.bin &copy &buf' -ex kill -ex 'restore v.bin' 2>&1 |
  >   sed -n '/^Breakpoint 1,/,$p'
  Breakpoint 1, 0x80010000 in main ()
  Restoring binary file v.bin into memory (0xffffffff80010022 to 0xffffffff80010026)
  0x80010020 <copy>:\t0x00003233\t0x34350000\t0x00000000\t0x00000000 (esc)
  Restoring section .sec1 (0x80010010 to 0x80010020) into memory (0x80010020 to 0x80010030)
  0x80010020 <copy>:\t0x30313233\t0x34353637\t0x38396162\t0x63646566 (esc)
  Failed to open /nonexistent/x: No such file or directory.
  /nonexistent/x: No such file or directory.
  /dev/full: No space left on device.
  Failed to write /dev/full: No space left on device.
  Cannot access memory at address 0x0
  Invalid memory address range (start >= end).
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
  You can't do that without a process to debug.
  $ tr -d '\r' < m.srec
  S00900006D2E73726563AE
  S3158001001030313233343536373839616263646566F7
  S70500000000FA
  $ ls x.bin
  ls: cannot access 'x.bin': No such file or directory
  [2]

Intel and Tektronix hex dumps come back at an offset too.

  $ for format in ihex tekhex; do
  >   zox -nx -batch d -ex 'target sim' -ex load -ex 'break *main' -ex run -ex 'set width 0' \
  >     -ex "dump $format memory m.$format &buf (char *) &buf + 16" -ex "restore m.$format 16" \
  >     -ex 'x/s &copy' 2>&1 | tail -2
  > done
  Restoring section .sec1 (0x80010010 to 0x80010020) into memory (0x80010020 to 0x80010030)
  0x80010020 <copy>:\t "0123456789abcdef" (esc)
  Restoring section .newsec (0x80010010 to 0x80010020) into memory (0x80010020 to 0x80010030)
  0x80010020 <copy>:\t "0123456789abcdef" (esc)
  $ tr -d '\r' < m.ihex
  :02000004800179
  :10001000303132333435363738396162636465667E
  :00000001FF

Past a limit on the size of files, a raw dump and an image dump are errors; the raw one leaves
the file that was there before as it was, and neither leaves a partial file behind.

  $ echo old > old.bin
  $ sh -c "trap '' XFSZ; ulimit -f 4; exec zox -nx -batch d -ex 'target sim' -ex load \
  >   -ex 'break *main' -ex run -ex 'dump binary memory old.bin 0x80010000 0x80012000' \
  >   -ex 'dump srec memory new.srec 0x80010000 0x80012000'" 2>&1 | tail -2
  old.bin: File too large.
  Failed to write new.srec: File too large.
  $ cat old.bin; ls new.srec st*
  old
  ls: cannot access 'new.srec': No such file or directory
  ls: cannot access 'st*': No such file or directory
  [2]
