Each class of symbol gets its letter: text, data and bss, local or global, undefined, weak,
common and absolute.

  $ cat > s.s <<'END'
  > .text
  > .globl main
  > main: jal helper
  > nop
  > jal _ZNSt6vectorIiSaIiEE9push_backERKi
  > nop
  > .globl later
  > helper: jr $31
  > nop
  > .size helper, 8
  > .weak maybe
  > .data
  > .globl table
  > table: .word maybe
  > .size table, 4
  > .bss
  > .globl buffer
  > buffer: .space 16
  > local_bss: .space 4
  > .comm shared, 32
  > .set absolute, 0x1234
  > .globl absolute
  > END
  $ as -mabi=n32 -o s.o s.s
  $ vyn s.o
           U _ZNSt6vectorIiSaIiEE9push_backERKi
  00001234 A absolute
  00000000 B buffer
  00000014 t helper
           U later
  00000010 b local_bss
  00000000 T main
           w maybe
  00000020 C shared
  00000000 D table

By address, undefined symbols come first; -r turns the whole list round.

  $ vyn -n s.o
           U _ZNSt6vectorIiSaIiEE9push_backERKi
           U later
           w maybe
  00000000 B buffer
  00000000 T main
  00000000 D table
  00000010 b local_bss
  00000014 t helper
  00000020 C shared
  00001234 A absolute
  $ vyn -nr s.o | head -3
  00001234 A absolute
  00000020 C shared
  00000014 t helper

Only the undefined symbols, demangled; and only the external ones.

  $ vyn -u -C s.o
           U std::vector<int, std::allocator<int> >::push_back(int const&)
           U later
           w maybe
  $ vyn -g --defined-only s.o
  00001234 A absolute
  00000000 B buffer
  00000000 T main
  00000020 C shared
  00000000 D table

By size: the sizes that the file records, absolute and unsized symbols left out.

  $ vyn -S --size-sort s.o
  00000000 00000004 D table
  00000014 00000008 t helper
  00000020 00000020 C shared
  $ vyn --size-sort -r s.o
  00000020 C shared
  00000008 t helper
  00000004 D table
  $ vyn --size-sort -u s.o
  vyn: Using the --size-sort and --undefined-only options together
  vyn: will produce no output, since undefined symbols have no size.

The other two formats.

  $ vyn -P s.o
  _ZNSt6vectorIiSaIiEE9push_backERKi U         
  absolute A 00001234 
  buffer B 00000000 
  helper t 00000014 00000008
  later U         
  local_bss b 00000010 
  main T 00000000 
  maybe w         
  shared C 00000020 00000020
  table D 00000000 00000004
  $ vyn -f sysv -u s.o
  
  
  Undefined symbols from s.o:
  
  Name                  Value   Class        Type         Size     Line  Section
  
  _ZNSt6vectorIiSaIiEE9push_backERKi|        |   U  |            NOTYPE|        |     |*UND*
  later               |        |   U  |            OBJECT|        |     |*UND*
  maybe               |        |   w  |            NOTYPE|        |     |*UND*
  $ vyn -f elf s.o
  vyn: elf: invalid output format
  [1]

Values in decimal and octal.

  $ vyn -t d -g s.o | head -2
           U _ZNSt6vectorIiSaIiEE9push_backERKi
  00004660 A absolute
  $ vyn -t o -g s.o | head -2
           U _ZNSt6vectorIiSaIiEE9push_backERKi
  00011064 A absolute
  $ vyn -t q s.o
  vyn: q: invalid radix
  [1]

With -l, a defined symbol shows the line of its definition, an undefined one that of its
first use.

  $ cat > l.s <<'END'
  > .file 1 "prog.c"
  > .set noreorder
  > .text
  > .globl main
  > main:
  > .loc 1 10
  >  nop
  > .loc 1 12
  >  jal callee
  >  nop
  > .loc 1 14
  >  jal callee
  >  nop
  > END
  $ as -mabi=n32 -o l.o l.s
  $ vyn -l l.o | sed "s,$PWD/,,"
           U callee\tprog.c:12 (esc)
  00000000 T main\tprog.c:10 (esc)

Several operands get headings, and each missing one counts towards the status.

  $ vyn l.o missing.o s.o missing2.o | head -4
  vyn: 'missing.o': No such file
  vyn: 'missing2.o': No such file
  
  l.o:
           U callee
  00000000 T main
  $ vyn l.o missing.o s.o missing2.o > /dev/null
  vyn: 'missing.o': No such file
  vyn: 'missing2.o': No such file
  [2]
  $ vyn -A l.o
  l.o:         U callee
  l.o:00000000 T main

The status counts failures only up to the largest that a status can hold.

  $ vyn $(seq -f missing%g 256) 2> /dev/null
  [255]

A program that calls into a shared library has a synthetic symbol for each stub; it has no
ELF record, so sysv shows neither type nor size nor section for it. An object file has none.

  $ printf '.text\n.globl shf\n.type shf,@function\nshf: jr $31\nnop\n' | as -mabi=n32 -KPIC -o sh.o
  $ jov -shared -o libsh.so sh.o
  $ printf '.text\n.globl __start\n__start: jal shf\nnop\n' | as -mabi=n32 -call_nonpic -o call.o
  $ jov -o dynamic call.o libsh.so
  $ vyn --synthetic dynamic | grep @; vyn dynamic | grep -c @
  100003c0 T shf@plt
  0
  [1]
  $ vyn --synthetic -D -f sysv dynamic | grep @
  shf@plt             |100003c0|   T  |                  |        |     |
  $ vyn --synthetic --size-sort dynamic | grep -c @
  0
  [1]
  $ vyn s.o > plain; vyn --synthetic s.o | cmp - plain

Archives: the index with -s, then each member.

  $ pek rc lib.a l.o s.o
  $ vyn -s lib.a | head -6
  
  Archive index:
  main in l.o
  main in s.o
  table in s.o
  buffer in s.o
  $ vyn -o -g lib.a
  lib.a:l.o:         U callee
  lib.a:l.o:00000000 T main
  lib.a:s.o:         U _ZNSt6vectorIiSaIiEE9push_backERKi
  lib.a:s.o:00001234 A absolute
  lib.a:s.o:00000000 B buffer
  lib.a:s.o:         U later
  lib.a:s.o:00000000 T main
  lib.a:s.o:         w maybe
  lib.a:s.o:00000020 C shared
  lib.a:s.o:00000000 D table
  $ vyn -P -u lib.a
  lib.a[l.o]:
  callee U         
  lib.a[s.o]:
  _ZNSt6vectorIiSaIiEE9push_backERKi U         
  later U         
  maybe w         
  $ vyn -f sysv -u lib.a | head -8
  
  
  Undefined symbols from lib.a[l.o]:
  
  Name                  Value   Class        Type         Size     Line  Section
  
  callee              |        |   U  |            NOTYPE|        |     |*UND*
  
