Files move between host and target through the stub's host I/O. Every byte value survives the
round trip, in as many packets as the packet size asks.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 5)' > all.bin
  $ files() {
  >   zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex "target remote | python3 $SUPPORT/scripted_stub.py $1" \
  >     "${@:2}" 2>&1 | sed -e '/^_start/d' -e '/^13/d'
  > }
  $ files '--hostio --log log' -ex 'remote put all.bin there.bin' -ex 'remote get there.bin back.bin'
  $ cmp all.bin there.bin && cmp all.bin back.bin && grep -ac '^vFile:pwrite' log
  3

A stub that writes less than it was sent gets the rest again at the advanced offset; one that
claims to have written more than it was sent has not done what it says.

  $ rm there.bin back.bin
  $ files '--hostio --short-writes' -ex 'remote put all.bin there.bin'
  $ cmp all.bin there.bin && rm there.bin
  $ files '--hostio --overclaim' -ex 'remote put all.bin there.bin'
  Remote write of 489 bytes returned 490!

Any negative count from a read is a failure, and ends the copy with the stub's error.

  $ files "--hostio --answer 'vFile:pread=F-2,5;'" -ex 'remote get all.bin back.bin'
  Remote I/O error: Input/output error
  $ rm back.bin

A failing local write ends `remote get` with an error, and deleting removes the target's file.

  $ files --hostio -ex 'remote put all.bin there.bin' -ex 'remote get there.bin /dev/full' \
  >   -ex 'remote delete there.bin' -ex 'remote get there.bin back.bin'
  /dev/full: No space left on device.
  Remote I/O error: No such file or directory
  $ ls there.bin back.bin
  ls: cannot access 'there.bin': No such file or directory
  ls: cannot access 'back.bin': No such file or directory
  [2]

A stub without host I/O answers the first request with an empty reply, and later requests of
that kind fail at once. Without a connection, and with wrong arguments, the commands refuse.

  $ files '--log log2' -ex 'remote put all.bin there.bin' -ex 'remote put all.bin there.bin'
  Remote I/O error: Function not implemented
  Remote I/O error: Function not implemented
  $ grep -ac '^vFile' log2
  1
  $ zox -nx -batch -ex 'remote put all.bin x' -ex 'remote get' -ex 'remote put a' \
  >   -ex 'remote delete a b' -ex 'remote get "a b" c' 2>&1
  command can only be used with remote target
  Argument required (file to get).
  Invalid parameters to remote put
  Invalid parameters to remote delete
  command can only be used with remote target

A symbol file named "remote:PATH" is read through the stub, not from the host's own files.

  $ mkdir target && cp prog target/ && cd target
  $ zox -nx -batch -ex "target remote | python3 $SUPPORT/scripted_stub.py --hostio --log ../log2" \
  >   -ex 'symbol-file remote:prog' -ex 'info line main' -ex 'symbol-file remote:nothere' \
  >   -ex 'symbol-file remote:../prog.c' 2>&1 | grep -v -e '^0x' -e '^Reading'
  Line 1 of "prog.c" starts at address 0x80010100 <main>
     and ends at 0x80010118 <main+24>.
  `remote:nothere': can't open to read symbols: No such file or directory.
  `remote:../prog.c': can't read symbols: File format not recognized.
  $ cd .. && grep -ac '^vFile:pread' log2 | awk '$1 > 1 { print "read in pieces" }'
  read in pieces
