The linker's build id is a digest of the output: 16 bytes of MD5 or 20 of SHA-1, the same for the
same link and different when one instruction differs.

  $ printf ' .globl _start\n_start:\n addiu $4,$4,1\n jr $31\n nop\n' > a.s
  $ sed 's/,1$/,2/' a.s > b.s
  $ as -n32 -o a.o a.s && as -n32 -o b.o b.s
  $ note() { kodrim -s -j .note.gnu.build-id "$1" | tail -n +5 | cut -c11-45 | tr -d ' \n'; }
  $ for digest in md5 sha1; do
  >   for input in a b; do
  >     jov -e _start --build-id=$digest -o $input.x $input.o && note $input.x > $input.$digest
  >     jov -e _start --build-id=$digest -o again.x $input.o && note again.x | cmp - $input.$digest
  >   done
  >   cut -c9-16 a.$digest
  >   cmp -s a.$digest b.$digest || echo "$digest: a and b differ"
  > done
  00000010
  md5: a and b differ
  00000014
  sha1: a and b differ
