A pointer compares with an integer, and orders against one, by the address it shows: a 32-bit
program's addresses are held sign-extended, yet 0x80020000 names the address that "print" shows,
under either ABI and byte order.

  $ printf '\t.globl main\nmain:\tb main\n\tnop\n\t.data\n\t.globl cell\ncell:\t.word 1, 2\n' > c.s
  $ printf 'SECTIONS {\n  .text 0x80010000 : { *(.text) }\n  .data 0x80020000 : { *(.data) }\n}\n' > c.ld
  $ for abi in '-mabi=32 -EL' -mabi=n32 -mabi=64; do
  >   yrc $abi -nostdlib -e main -T c.ld c.s -o c &&
  >   zox -nx -batch c -ex 'print/x (unsigned long long)&cell' -ex 'print &cell == 0x80020000' \
  >     -ex 'print 0x80020000 != &cell' -ex 'print &cell < 0x90000000' \
  >     -ex 'print 0x90000000 > &cell' -ex 'print &cell >= (int *)0x80020000' \
  >     -ex 'python v = zox.parse_and_eval("&cell"); print(v == int(v), v == 0x80020000)' 2>&1 |
  >     sed 's/^\$[0-9]* = //' | tr '\n' ' '
  >   echo
  > done
  0x80020000 1 0 1 1 1 True True 
  0x80020000 1 0 1 1 1 True True 
  0x80020000 1 0 1 1 1 True True 
