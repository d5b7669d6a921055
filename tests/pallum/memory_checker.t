Blocks the programs' own threads are started with are released the way they were made: a memory
checker finds nothing in a link large enough to start the heap's watcher and the readers that go
ahead of the linker, nor in the assembler's and the debugger's runs.

  $ ASAN_OPTIONS=help=1 as --version 2>&1 | grep -q AddressSanitizer && exit 80
  [1]
  $ printf '.globl __start\n__start: jal f1\nnop\n' > start.s
  $ as -n32 -o start.o start.s
  $ for i in $(seq 1 300); do
  >   printf '.globl f%d\nf%d: jr $31\nnop\n' $i $i > f$i.s && as -n32 -o f$i.o f$i.s || exit
  > done
  $ checked() { valgrind -q --error-exitcode=7 --leak-check=no "$@"; }
  $ checked jov -o linked start.o f*.o
  $ checked as -n32 -o again.o start.s
  $ checked zox -batch -ex 'info line __start' linked
  No line number information available for address 0x10000090 <_ftext>
