No link harms an input: an output named like an input is refused before anything is written.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ cp a.o before.o
  $ jov a.o -o a.o
  jov: input file `a.o' is the same as an output file
  [1]
  $ cmp a.o before.o

The file keeps its name, its bytes and its inode (a hard link to it stays one), whether the input
is named on the command line, through a link, or only in a script read during the link, and no
temporary is left beside it; and the refusal comes first, even where loading the inputs before
that one has something to say. An output that is a symbolic link to an input is refused as well.

  $ ln a.o hard.o; ln -s a.o soft.o; cp a.o dup.o
  $ inode() { ls -i "$1" | cut -d' ' -f1; }
  $ before=$(inode a.o)
  $ printf 'INPUT(a.o)\n' > names_a.x
  $ files=$(ls -A)
  $ jov hard.o -o a.o
  jov: input file `hard.o' is the same as an output file
  [1]
  $ jov names_a.x -o a.o
  jov: input file `a.o' is the same as an output file
  [1]
  $ jov a.o -o soft.o
  jov: input file `a.o' is the same as an output file
  [1]
  $ jov dup.o dup.o hard.o -o a.o
  jov: input file `hard.o' is the same as an output file
  [1]
  $ test "$(inode a.o)" = "$before" && test "$(inode hard.o)" = "$before" && cmp a.o before.o
  $ test "$(ls -A)" = "$files"

Page sizes of 0 are refused, and an alignment of the data segment to 0 leaves it where it is.

  $ jov -z max-page-size=0 a.o -o p
  jov: invalid maxium page size `0'
  [1]
  $ jov -z common-page-size=0 a.o -o p
  jov: invalid common page size `0'
  [1]
  $ script 'SECTIONS { .text : { *(.text) } . = DATA_SEGMENT_ALIGN (0, 0); .data : { *(.data) } . = DATA_SEGMENT_END (.); }'
  $ jov -T s a.o -o p && layout p
  .text 10 0 0

Dividing the most negative number by -1 wraps, as the target would.

  $ printf 'q = (-0x7fffffffffffffff - 1) / -1;\nr = (-0x7fffffffffffffff - 1) %% -1;\nh = q >> 63;\n' > div.x
  $ jov -m elf64btsmip -e 0 div.x -o p -M | grep -e ' q = ' -e ' r = ' -e ' h = '
                  0x8000000000000000                q = 0x8000000000000000
                  0x0000000000000000                r = 0x0
                  0x0000000000000001                h = (q >> 0x3f)

An implicit script that names itself, at once or through another, is refused.

  $ printf 'INPUT(self.x)\n' > self.x
  $ jov a.o self.x -o p
  jov: linker script self.x names itself as an input
  [1]
  $ printf 'INPUT(two.x)\n' > one.x; printf 'GROUP(one.x)\n' > two.x
  $ jov a.o one.x -o p
  jov: linker script one.x names itself as an input
  [1]

A copy with the ".exe" suffix that cannot be made fails the link.

  $ mkdir q.exe
  $ jov --force-exe-suffix a.o -o q
  jov: unable to open for destination of copy `q.exe'
  [1]

An output that its class cannot hold is refused before anything is written, naming each section
that does not fit, with its address and size: past the top of 32-bit addresses, wrapping past it,
loaded past it, wrapping the 64-bit space, or with contents that would make a file larger than its
class can describe.  The old output goes, as after any failed link.  (Should the refusal fail,
the limit on the size of files keeps the link from filling the disk.)

  $ mkdir space && cd space
  $ printf '\t.globl __start\n__start:\n\tnop\n\t.data\n\t.word 1\n' > d.s
  $ as -n32 d.s -o d.o && as -64 d.s -o d64.o && as -32 d.s -o d32.o
  $ refused() {
  >   echo old > out; script "SECTIONS { $1 }"
  >   (ulimit -f 1024; exec jov "${@:2}" -T s -o out); echo "status $?"; ls
  > }
  $ refused '.text : { *(.text) } .data : { *(.data) . = . + 0x7fffffffffffffff; }' d.o
  jov: section `.data' at 0000000000000010 of size 800000000000000f lies outside the output's address space
  status 1
  d.o
  d.s
  d32.o
  d64.o
  s
  $ refused '.text 0xfffffff0 : { *(.text) . = . + 0x100000; }' d.o 2>&1 | head -1
  jov: section `.text' at 00000000fffffff0 of size 0000000000100010 lies outside the output's address space
  $ refused '. = . + 0x7fffffffffffffff; .text : { *(.text) } .data : { *(.data) }' d.o 2>&1 |
  >   grep -v '^d'
  jov: section `.text' at 8000000000000000 of size 0000000000000010 lies outside the output's address space
  jov: section `.data' at 8000000000000010 of size 0000000000000010 lies outside the output's address space
  status 1
  s
  $ refused '.text : { *(.text) } .data 0x1000 : AT (0xfffffff8) { *(.data) }' d.o 2>&1 | head -1
  jov: section `.data' loaded at 00000000fffffff8 of size 0000000000000010 lies outside the output's address space
  $ refused '.text 0xfffffffffffffff0 : { *(.text) . = . + 0x10; }' -m elf64btsmip d64.o 2>&1 |
  >   head -1
  jov: section `.text' at fffffffffffffff0 of size 0000000000000020 lies outside the output's address space
  $ refused '.text : { *(.text) } .data : { *(.data) . = . + 0x7ffffffffffffff0; }' -m elf64btsmip d64.o 2>&1 |
  >   head -1
  jov: section `.data' at 0000000000000040 of size 8000000000000000 makes the output file too large

The highest addresses of 32-bit code can also be written sign-extended, as 64-bit code sees them.

  $ script 'SECTIONS { .text 0xffffffff80000000 : { *(.text) } .data : { *(.data) } }'
  $ jov -m elf32btsmip -T s d32.o -o k && layout k
  .text 10 80000000 80000000
  .data 10 80000010 80000010

An image in another format holds the code of the emulation's class, so the same bounds apply to
it: a raw binary, S-records or hexadecimal records of 32-bit code that reach past 4 GB are refused
before a byte is written, as the ELF file would be, while 64-bit code may go higher.

  $ script 'SECTIONS { .text : { *(.text) } .data : { *(.data) . = . + 0x100000000; } }'
  $ for format in binary srec ihex; do
  >   (ulimit -f 1024; exec jov --oformat $format -T s d.o -o out); echo "$format: status $?"
  > done
  jov: section `.data' at 0000000000000010 of size 0000000100000010 lies outside the output's address space
  binary: status 1
  jov: section `.data' at 0000000000000010 of size 0000000100000010 lies outside the output's address space
  srec: status 1
  jov: section `.data' at 0000000000000010 of size 0000000100000010 lies outside the output's address space
  ihex: status 1
  $ script 'SECTIONS { .text 0x100000000 : { *(.text) } }'
  $ jov --oformat binary -T s d.o -o out
  jov: section `.text' at 0000000100000000 of size 0000000000000010 lies outside the output's address space
  jov: section `.data' at 0000000100000010 of size 0000000000000010 lies outside the output's address space
  [1]
  $ jov -m elf64btsmip --oformat binary -T s d64.o -o out && wc -c < out
  80
