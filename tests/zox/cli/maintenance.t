The sections of the executable, all of them or those named or flagged, and with ALLOBJ those of
every object file at their relocated addresses.

  $ printf '\t.text\n\t.globl main\nmain:\tb main\n\tnop\n\t.data\nd:\t.word 1\n\t.bss\nb:\t.space 8\n' > sec.s
  $ as -n32 -o sec.o sec.s && jov -e main -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o sec sec.o
  $ zox -nx -batch sec -ex 'set width 0' -ex 'mt info sections' \
  >   -ex 'mt info sections .text DATA' -ex 'mt info sections ALLOBJ CODE' | sed 's|\(Object file: \).*/|\1|'
  Exec file:
      `*/sec', file type elf32-ntradbigmips. (glob)
      0x80010000->0x80010010 at 0x00010000: .text ALLOC LOAD READONLY CODE HAS_CONTENTS
      0x80010010->0x80010020 at 0x00010010: .data ALLOC LOAD DATA HAS_CONTENTS
      0x80010020->0x80010030 at 0x00010020: .bss ALLOC
  Exec file:
      `*/sec', file type elf32-ntradbigmips. (glob)
      0x80010000->0x80010010 at 0x00010000: .text ALLOC LOAD READONLY CODE HAS_CONTENTS
      0x80010010->0x80010020 at 0x00010010: .data ALLOC LOAD DATA HAS_CONTENTS
  Exec file:
      `*/sec', file type elf32-ntradbigmips. (glob)
    Object file: sec
      0x80010000->0x80010010 at 0x00010000: .text ALLOC LOAD READONLY CODE HAS_CONTENTS
  $ zox -nx -batch -ex 'mt info sections'

An address becomes the symbol before it and an offset; with a section named, also the section
that symbol is in, whatever section was named.

  $ zox -nx -batch sec -ex 'mt translate-address 0x80010004' -ex 'mt translate-address .data 0x80010014' \
  >   -ex 'mt translate-address .text 0x80010014' -ex 'mt translate-address .bss 0x80010008' \
  >   -ex 'mt translate-address 0x100' -ex 'mt translate-address' -ex 'mt translate-address .text' \
  >   -ex 'mt translate-address .nosuch 0' 2>&1
  main + 4
  d + 4 in section .data
  d + 4 in section .data
  main + 8 in section .text
  no symbol at 0x100
  requires argument (address or section + address)
  Need to specify <section-name> and <address>
  Unknown section .nosuch.

Demangling uses the current language's demangler.

  $ zox -nx -batch -ex 'mt demangle _Z3fooi' -ex 'set language c++' -ex 'mt demangle _Z3fooi' \
  >   -ex 'mt demangle _Zfoo' -ex 'mt demangle'
  Can't demangle "_Z3fooi"
  foo(int)
  Can't demangle "_Zfoo"
  "maintenance demangle" takes an argument to demangle.

The architecture's dump goes to the standard output or to a file.

  $ zox -nx -batch -ex 'mt print architecture arch.txt' -ex 'mt print architecture /nonexistent/x' \
  >   && grep -c 'addr_bit = 32' arch.txt
  maintenance print architecture: No such file or directory.
  1

The partial symbol tables, those whose names match, and the counts of symbols and tables read,
before and after a lookup expands the unit; the data cache is off until memory is read.

  $ printf 'int counter;\nstatic int twice(int a) { return 2 * a; }\nint main(void) { return twice(counter); }\n' > p.c
  $ yrc -g -c p.c -o p.o && jov -e main -o p p.o
  $ zox -nx -batch p -ex 'mt info psymtabs nosuch' -ex 'mt print statistics' -ex 'info line twice' \
  >   -ex 'mt info psymtabs p\.c' -ex 'mt print statistics' -ex 'info dcache' 2>&1 |
  >   grep -E 'Number of|psymtab|readin|globals|Line|Dcache|cache avail' | sed -E 's/0x[0-9a-f]{10,}/PTR/g'
    Number of "minimal" symbols read: 10
    Number of "partial" symbols read: 4
    Number of psym tables (not yet expanded): 1
    Number of symbol tables: 0
    Number of symbol tables with line tables: 0
    Number of symbol tables with blockvectors: 0
  Line 2 of "p.c" starts at address 0x10000110 <twice>
    { psymtab p.c ((struct partial_symtab *) PTR)
      readin yes
      globals (* (struct partial_symbol **) PTR @ 2)
    Number of "minimal" symbols read: 10
    Number of "partial" symbols read: 4
    Number of "full" symbols read: 5
    Number of psym tables (not yet expanded): 0
    Number of symbol tables: 1
    Number of symbol tables with line tables: 1
    Number of symbol tables with blockvectors: 1
  Dcache line width 64, maximum size 4096
  No data cache available.
