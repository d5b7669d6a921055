The executable's section table shows each address as the program knows it: eight digits for a
32-bit program of either ABI and byte order, though the file holds them sign-extended, sixteen
for a 64-bit one. With "verbose" on, each line also gives the section's place in the file.

  $ printf '\t.globl main\nmain:\tb main\n\tnop\n\t.data\n\t.word 1\n' > sec.s
  $ printf 'SECTIONS {\n  .text 0x80010000 : { *(.text) }\n  .data : { *(.data) }\n}\n' > sec.ld
  $ for abi in '-mabi=32 -EL' -mabi=n32 -mabi=64; do
  >   yrc $abi -nostdlib -e main -T sec.ld sec.s -o sec &&
  >   zox -nx -batch sec -ex 'info files' -ex 'set verbose on' -ex 'info files' 2>&1 |
  >     grep -e Entry -e ' is .text' | sort -u
  > done
  \t0x80010000 - 0x80010010 @ 0x00010000 is .text (esc)
  \t0x80010000 - 0x80010010 is .text (esc)
  \tEntry point: 0x80010000 (esc)
  \t0x80010000 - 0x80010010 @ 0x00010000 is .text (esc)
  \t0x80010000 - 0x80010010 is .text (esc)
  \tEntry point: 0x80010000 (esc)
  \t0x0000000080010000 - 0x0000000080010010 @ 0x00010000 is .text (esc)
  \t0x0000000080010000 - 0x0000000080010010 is .text (esc)
  \tEntry point: 0x80010000 (esc)
