A symbol table whose header claims more bytes than the file holds is damage, however large the
claim: every reader says "File truncated" and fails, before it makes room for the symbols. One
claim is beyond any memory, the other beyond what a list can hold.

  $ printf '\t.globl h\nh:\tnop\n' | as -64 -o h.o
  $ printf '\t.globl __start\n__start:\n\tjal h\n\tnop\n' | as -64 -o main.o
  $ cp h.o tera.o && python3 -m elf_patch header tera.o .symtab size 0x100000000000
  $ cp h.o most.o && python3 -m elf_patch header most.o .symtab size 0xfffffffffffffff0
  $ for f in tera.o most.o; do
  >   vyn $f; kodrim -t $f > /dev/null; pek rcs lib.a $f; jov main.o $f -o p; echo $?
  > done
  vyn: tera.o: File truncated
  kodrim: tera.o: File truncated
  pek: lib.a: File truncated
  tera.o: could not read symbols: File truncated
  1
  vyn: most.o: File truncated
  kodrim: most.o: File truncated
  pek: lib.a: File truncated
  most.o: could not read symbols: File truncated
  1
  $ ls
  h.o
  main.o
  most.o
  tera.o
