An object whose sections run past the end of the file is damage: every reader that needs those
bytes says "File truncated", naming the file, and fails. The string table comes last in what the
assembler writes, so one byte less leaves the symbols with half their names.

  $ printf '\t.globl h\nh:\tnop\n' | as -n32 -o h.o
  $ printf '\t.globl __start\n__start:\n\tjal h\n\tnop\n' | as -n32 -o main.o
  $ head -c $(($(wc -c < h.o) - 1)) h.o > names.o
  $ vyn names.o
  vyn: names.o: File truncated
  [1]
  $ kodrim -t names.o | grep -c null
  kodrim: names.o: File truncated
  0
  [1]
  $ jov main.o names.o -o p
  names.o: could not read symbols: File truncated
  [1]
  $ zox -batch -ex 'file names.o' 2>&1 | sed 's|/.*/||'
  Can't read symbols from names.o: File truncated

The symbol table cut short, the section names, a relocation section, a symbol table that claims
more than any memory or list can hold (the claim is checked before room is made for the symbols),
and the dynamic strings of a shared library fare the same.

  $ head -c $(($(wc -c < h.o) - 40)) h.o > symbols.o
  $ cp h.o section_names.o && python3 -m elf_patch header section_names.o .shstrtab size 100000
  $ cp main.o relocs.o && python3 -m elf_patch header relocs.o .rela.text size 80000
  $ printf '\t.globl h\nh:\tnop\n' | as -64 -o h64.o
  $ cp h64.o tera.o && python3 -m elf_patch header tera.o .symtab size 0x100000000000
  $ cp h64.o most.o && python3 -m elf_patch header most.o .symtab size 0xfffffffffffffff0
  $ for f in symbols.o section_names.o relocs.o tera.o most.o; do
  >   vyn $f; kodrim -t $f > /dev/null; kodrim -r $f > /dev/null; pek rcs lib.a $f; jov $f -o p
  > done
  vyn: symbols.o: File truncated
  kodrim: symbols.o: File truncated
  kodrim: symbols.o: File truncated
  pek: lib.a: File truncated
  symbols.o: could not read symbols: File truncated
  vyn: section_names.o: File truncated
  kodrim: section_names.o: File truncated
  kodrim: section_names.o: File truncated
  section_names.o: file not recognized: File truncated
  vyn: relocs.o: File truncated
  kodrim: relocs.o: File truncated
  kodrim: relocs.o: File truncated
  relocs.o: file not recognized: File truncated
  vyn: tera.o: File truncated
  kodrim: tera.o: File truncated
  kodrim: tera.o: File truncated
  pek: lib.a: File truncated
  tera.o: could not read symbols: File truncated
  vyn: most.o: File truncated
  kodrim: most.o: File truncated
  kodrim: most.o: File truncated
  pek: lib.a: File truncated
  most.o: could not read symbols: File truncated
  [1]
  $ ls | grep -v -e '\.o$' -e '^lib\.a$'
  [1]
  $ kodrim -h section_names.o
  kodrim: section_names.o: File truncated
  [1]
  $ printf '\t.globl f\n\t.ent f\nf:\tjr $31\n\tnop\n\t.end f\n' | as -n32 -KPIC -o f.o
  $ jov -shared -soname libf.so f.o -o libf.so
  $ cp libf.so dynstr.so && python3 -m elf_patch header dynstr.so .dynstr size 900000
  $ vyn -D dynstr.so
  vyn: dynstr.so: File truncated
  [1]
  $ jov main.o dynstr.so -o p
  dynstr.so: could not read symbols: File truncated
  [1]

Whole, the same objects are read as before.

  $ vyn h.o
  00000000 T h
  $ jov main.o h.o -o p && vyn p | grep -w h
  100000a0 T h
