The simulator is started with the byte order and architecture that the user chose, ahead of the
words of "target sim"; each instance takes its byte order afresh.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 3; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ zox -nx -batch -ex 'file prog' -ex 'set endian little' -ex 'target sim' \
  >   -ex 'set endian auto' -ex 'target sim' -ex load -ex run 2>&1 | grep -e conflict -e exited
  Target (LITTLE_ENDIAN) and specified (BIG_ENDIAN) byte order in conflict
  Program exited with code 03.
  $ zox -nx -batch -ex 'file prog' -ex 'set architecture mips:3000' -ex 'set debug remote 1' \
  >   -ex 'target sim' -ex 'target sim --architecture=mips:bogus' 2>&1 > /dev/null
  zoxsim_open: args "(null)"
  zoxsim_open: args "--architecture=mips:bogus"
  Architecture `mips:bogus' unknown
  unable to create simulator instance

With remote debugging traced, the simulator target shows what it loads, runs and transfers.

  $ zox -nx -batch -ex 'file prog' -ex 'target sim' -ex 'set debug remote 1' -ex load \
  >   -ex 'break main' -ex run -ex 'print $v0 = 5' -ex 'set var *(char *) 0x80020000 = 7' \
  >   2> trace > /dev/null
  $ grep -E '^zoxsim_(load|create|wait|store)' trace; grep -A1 'len 1,' trace
  zoxsim_load: prog "*/prog" (glob)
  zoxsim_create_inferior: exec_file "*/prog", args "" (glob)
  zoxsim_wait
  zoxsim_store_register: 2\t0x500000000000000 (esc)
  zoxsim_xfer_inferior_memory: memaddr 0x80020000, len 1, write 1
  \t0x7  (esc)
