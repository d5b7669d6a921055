Every pass's failure to write is the driver's failure, whatever the pass and whatever the
output: a full device, a missing folder, a limit on the size of files.  A device named as the
output is written and never replaced or removed.

  $ printf 'int big[5000] = {1};\nint main(void) { return big[0]; }\n' > t.c
  $ for run in "ekt t.c -o /dev/full" "ekt t.c -o missing/t.i" "yrc -S t.c -o /dev/full" \
  >            "yrc -c t.c -o /dev/full" "yrc -c t.c -o missing/t.o" \
  >            "yrc -T sim.lds t.c -o /dev/full"; do
  >   $run > log 2>&1
  >   echo "$run: $? $(tail -1 log | sed 's/.*: //')"
  > done
  ekt t.c -o /dev/full: 1 No space left on device
  ekt t.c -o missing/t.i: 1 No such file or directory
  yrc -S t.c -o /dev/full: 1 No space left on device
  yrc -c t.c -o /dev/full: 1 No space left on device
  yrc -c t.c -o missing/t.o: 1 No such file or directory
  yrc -T sim.lds t.c -o /dev/full: 1 No space left on device
  $ ekt t.c > /dev/full
  tovic: error: cannot write the output: No space left on device
  [1]
  $ ls -l /dev/full | cut -c1
  c
  $ for run in "yrc -c t.c -o t.o" "yrc -T sim.lds t.c -o t"; do
  >   sh -c "trap '' XFSZ; ulimit -f 4; $run" > log 2>&1
  >   echo "$run: $? $(tail -1 log | sed 's/.*: //')"
  > done
  yrc -c t.c -o t.o: 1 File too large
  yrc -T sim.lds t.c -o t: 1 File too large
  $ ls
  log
  t.c
