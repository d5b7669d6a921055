A program that exits with 7 runs in the byte order of its file.

  $ program() { python3 -m word_program "$@" 24040007 03ff000d; }
  $ program big; simrun big
  [7]
  $ program little little; simrun little
  [7]

An option overrides the file, with a warning.

  $ simrun -E big little 2>&1 | head -1
  Target (BIG_ENDIAN) and specified (LITTLE_ENDIAN) byte order in conflict

The default memory, and memory at 0 taken as the size of the main memory.

  $ simrun --memory-info big
  Memory maps:
   memory region 0x7fff8000,0x8000
   memory alias 0xa0000000@0x1,0x20000000%0x800000,0x80000000@0x1
  [7]
  $ simrun --memory-size 1M --memory-info big | tail -1
   memory alias 0xa0000000@0x1,0x20000000%0x100000,0x80000000@0x1
  $ simrun --board bsp --memory-info big | sed -n '2p;$p'
   memory alias 0x9fc00000@0x1,0x400000,0xbfc00000@0x1
   memory alias 0x89c00000@0x1,0x400000,0xa9c00000@0x1

A section outside simulated memory is reported.

  $ program low at=0x400000; simrun low
  simrun: section .text does not fit in simulated memory: none at 0x400000
  mips-core: 4 byte read to unmapped address 0x400000 at 0x400000
  simrun: stopped with SIGBUS at 0x00400000
  [138]
  $ simrun --memory-region 0x400000,4k low
  [7]

Sections go to their run addresses unless asked otherwise.

  $ program moved lma=0x500000; simrun moved
  [7]
  $ simrun --load-lma --watch-cycles-breakpoint 1 moved 2>&1 | head -1
  simrun: section .text does not fit in simulated memory: none at 0x500000

Files that cannot be loaded.

  $ simrun missing
  simrun: can't open "missing": No such file or directory
  [125]
  $ echo text > text; simrun text
  simrun: "text" is not an object file: File format not recognized
  [125]
  $ python3 -m word_program empty; simrun empty
  simrun: no loadable sections "empty"
  [125]
  $ printf '\0\1\0\0' | dd of=big bs=1 seek=184 conv=notrunc status=none  # the size of .text
  $ simrun big
  simrun: can't read section .text of "big": File truncated
  [125]
