No link harms an input: an output named like an input is refused before anything is written.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ cp a.o before.o
  $ jov a.o -o a.o
  jov: input file `a.o' is the same as an output file
  [1]
  $ cmp a.o before.o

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
