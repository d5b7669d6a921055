A device that fills up while the image is written fails the link, in whichever of the image's
places the room runs out, and also when the link has failed already; the image leaves nothing on
the device. Each link runs with a device of one page of its own.

  $ unshare -rm true 2> /dev/null || exit 80
  $ . $SUPPORT/linking.sh
  $ for i in 1 2 3; do
  >   printf '\t.globl f%d\nf%d:\n\t.fill 400,4,%d\n\t.data\n\t.fill 500,4,%d\n' $i $i $i $i > o$i.s
  >   printf '\t.section .rodata\n\t.fill 300,4,%d\n' $i >> o$i.s
  >   object o$i < o$i.s
  > done
  $ printf '\t.globl g\ng:\n\tjal nowhere\n\tnop\n' | object undefined
  $ mkdir room
  $ on_a_small_device() {
  >   unshare -rm sh -c 'mount -t tmpfs -o size=4k tmpfs room && "$@"; echo "status $?"; ls room' \
  >     sh "$@"
  > }
  $ on_a_small_device jov -e f1 o1.o o2.o o3.o -o room/out
  jov: final link failed: No space left on device
  status 1
  $ on_a_small_device jov -e f1 o1.o o2.o o3.o undefined.o -o room/out
  undefined.o: In function `g':
  (.text+0x0): undefined reference to `nowhere'
  jov: final link failed: No space left on device
  status 1

An input section of 16 KB or more is written when it is reached, whether it begins its output
section or continues the bytes of a small input before it, so the room runs out at it and the input
after it is never relocated:

  $ printf '\t.globl big\nbig:\n\t.fill 4096,4,7\n' | object big
  $ on_a_small_device jov -e big big.o undefined.o -o room/out
  jov: final link failed: No space left on device
  status 1
  $ on_a_small_device jov -e f1 o1.o big.o undefined.o -o room/out
  jov: final link failed: No space left on device
  status 1
