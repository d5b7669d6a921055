The stub's register block is laid out by the architecture; a stub that sends fewer registers has
the rest fetched one by one with "p", or shown unavailable when it cannot, and the next
connection starts from the whole block again.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ stub() { echo "target remote | python3 $SUPPORT/scripted_stub.py $*"; }
  $ zox -nx -batch -ex 'file prog' -ex "$(stub --count 36 --single-registers --register 36=77)" \
  >   -ex 'set debug remote 1' -ex 'print/x $cause' -ex 'set debug remote 0' -ex 'print/x $pc' \
  >   -ex 'set var $cause = 0x12' -ex 'print/x $cause' -ex disconnect \
  >   -ex "$(stub --register 36=99)" -ex 'print/x $cause' -ex 'print/x $pc' 2>&1 |
  >   grep -E '^(\$|Sending packet: \$p|Remote)'
  Sending packet: $p24#d6...Ack
  $1 = 0x77
  $2 = 0x80010020
  $3 = 0x12
  $4 = 0x99
  $5 = 0x80010020

A block that is odd, too long or refused is an error, not a register file.

  $ for reply in 0123456789abc "$(printf '00%.0s' {1..800})" E05; do
  >   zox -nx -batch -ex 'file prog' -ex "$(stub --answer g=$reply)" -ex 'print 1' 2>&1 |
  >     grep -v -e '^_start' -e '^13' | cut -c1-44
  > done
  Remote 'g' packet reply is of odd length: 01
  $1 = 1
  Remote 'g' packet reply is too long: 0000000
  $1 = 1
  Remote failure reply: E05
  $1 = 1

Without a description from the stub, the size of its first block chooses one: 90 registers of four
bytes are the 32-bit registers, of eight bytes the 64-bit ones. A program whose ABI needs the wide
registers refuses the narrow description.

  $ for width in 4 8; do
  >   zox -nx -batch -ex "$(stub --width $width)" -ex 'maint print raw-registers' 2>&1 | sed -n 3p
  > done
   ''            0    0      0       4 int32_t         0x00000000
   ''            0    0      0       8 int64_t         0x0000000000000000
  $ zox -nx -batch -ex 'file prog' -ex "$(stub --width 4)" 2>&1 | head -1
  warning: Architecture rejected target-supplied description
