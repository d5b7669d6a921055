A device that fills up while the object is written is reported by the write that finds it full,
and leaves nothing on the device: here the second of three sections, each set a page apart, where
the device holds one page besides its own.

  $ unshare -rm true 2> /dev/null || exit 80
  $ for s in .text .data .rodata; do printf '\t.section %s\n\t.p2align 12\n\t.fill 3000,4,7\n' $s; done > w.s
  $ mkdir room
  $ on_a_small_device() {
  >   unshare -rm sh -c 'mount -t tmpfs -o size=$0 tmpfs room && "$@"; echo "status $?"; ls room' \
  >     "$@"
  > }
  $ on_a_small_device 16k as w.s -o room/w.o
  w.s: Assembler messages:
  w.s:9: Fatal error: can't write room/w.o: No space left on device
  status 1

When it is the last of the object's writes that finds the device full, the object is reported as
not closed, and its unfinished file is removed all the same.

  $ printf '\t.data\n\t.fill 3900,4,7\n' > c.s
  $ on_a_small_device 12k as c.s -o room/c.o
  c.s: Assembler messages:
  c.s:2: Fatal error: can't close room/c.o: No space left on device
  status 1
