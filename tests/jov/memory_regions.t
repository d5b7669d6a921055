Sections go to the regions their statements name; `AT >` gives a load address in another.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\n\t.word 1, 2\n' | object a
  $ cat > mem.x <<'END'
  > MEMORY { rom (rx) : ORIGIN = 0x1000, LENGTH = 0x100
  >          ram (rw) : ORIGIN = 0x8000, LENGTH = 0x10 }
  > SECTIONS { .text : { *(.text) } > rom
  >            .data : { *(.data) } > ram AT > rom
  >            /DISCARD/ : { *(.reginfo .pdr .mdebug.* .gnu.attributes) } }
  > END
  $ jov -T mem.x a.o -o p
  $ layout p
  .text 10 1000 1000
  .data 10 8000 1010

A region too small for what is put in it fails the link, which leaves no output.

  $ printf '\t.data\n\t.space 32\n' | object big
  $ jov -T mem.x a.o big.o -o q
  jov: q section `.data' will not fit in region `ram'
  jov: region `ram' overflowed by 32 bytes
  [1]
  $ ls q
  ls: cannot access 'q': No such file or directory
  [2]
