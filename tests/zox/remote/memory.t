The first write of a connection asks whether the stub takes binary data; a long write goes in
pieces that end on 16-byte boundaries, each as large as the packet size allows.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ stub() { echo "target remote | python3 $SUPPORT/scripted_stub.py --log log $*"; }
  $ python3 -c "import sys; sys.stdout.buffer.write(bytes(range(100)))" > data.bin
  $ zox -nx -batch -ex 'file prog' -ex 'set remote memory-write-packet-size 71' -ex "$(stub)" \
  >   -ex 'restore data.bin binary 0x1005' -ex 'x/4xb 0x1065' 2>&1 | tail -1
  0x1065:\t0x60\t0x61\t0x62\t0x63 (esc)
  $ grep -a '^X' log | cut -d: -f1
  X1005,0
  X1005,2b
  X1030,39

A stub that does not take "X" is written in hex with "M" for the rest of the connection. Packet
addresses keep the architecture's address bits, or as many as `set remoteaddresssize` says.

  $ rm log; zox -nx -batch -ex 'file prog' -ex "$(stub --refuse X)" -ex 'set var *(int *) 0x2000 = 7' \
  >   -ex 'set var *(int *) 0x2004 = 8' -ex 'set remoteaddresssize 64' -ex 'print *(int *) 0x80010000' \
  >   -ex 'show remoteaddresssize' 2>&1 | tail -2
  $1 = 0
  The maximum size of the address (in bits) in a memory packet is 64.
  $ grep -aE '^([XM]|mf)' log
  X2000,0:
  M2000,4:00000007
  M2004,4:00000008
  mffffffff80010000,4

A program loads into the stub's flash through the erase, write and done packets that its memory
map calls for, and the stub's sums of the sections then match the file.

  $ rm log; zox -nx -batch -ex 'file prog' -ex "$(stub --flash ffffffff80010000,10000)" -ex load \
  >   -ex compare-sections 2>&1 | grep -E 'matched|MIS' | cut -d, -f1 | sort -u
  Section .data
  Section .eh_frame
  Section .fini
  Section .init
  Section .rodata
  Section .text
  $ grep -aoE '^(vFlash[A-Za-z]*:?[0-9a-f,]*|[XM])' log | uniq -c | sed 's/^ *//'
  1 vFlashErase:80010000,00001000
  1 vFlashWrite:80010000
  1 vFlashWrite:80010020
  1 vFlashWrite:800101f0
  1 vFlashWrite:800103b0
  1 vFlashWrite:80010570
  1 vFlashWrite:80010730
  1 vFlashWrite:800108f0
  1 vFlashWrite:80010ab0
  1 vFlashWrite:80010c70
  1 vFlashWrite:80010d00
  1 vFlashWrite:80010d14
  1 vFlashWrite:80010d1c
  1 vFlashWrite:80010d20
  1 vFlashDone

A flash stub that refuses to erase or finish stops the load.

  $ for refused in vFlashErase vFlashDone; do
  >   zox -nx -batch -ex 'file prog' -ex "$(stub --flash ffffffff80010000,10000 --refuse $refused)" \
  >     -ex load 2>&1 | grep -i flash
  > done
  Remote target does not support flash erase
  Remote target does not support vFlashDone

A search is made by the stub when it can, and by reading memory when it cannot; both find the same.

  $ for refused in none qSearch; do
  >   rm -f log; zox -nx -batch -ex 'file prog' -ex "$(stub --refuse $refused)" -ex load \
  >     -ex 'find 0x80010000, +0x100, 0x27bdffe0' -ex 'find /b 0x80010000, +0x100, 0x11, 0x22' 2>&1 |
  >     grep -A1 '^0x\|not found'
  >   grep -c '^qSearch' log; grep -c '^m' log
  > done
  0x80010000 <_init>
  1 pattern found.
  Pattern not found.
  3
  2
  0x80010000 <_init>
  1 pattern found.
  Pattern not found.
  1
  5

Reverse execution is asked for with "bs" and "bc" of a stub that announces them, and refused
without them.

  $ rm log; zox -nx -batch -ex 'file prog' -ex "$(stub --reverse)" -ex 'reverse-stepi' -ex 'reverse-continue' \
  >   > /dev/null 2>&1; grep -E '^b[cs]$' log
  bs
  bc
  $ zox -nx -batch -ex 'file prog' -ex "$(stub)" -ex 'reverse-stepi' 2>&1 | tail -1
  Target remote does not support this command.
