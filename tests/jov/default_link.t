Without a script, a program starts at `__start`, its text just above 0x10000000, with `_gp`
0x7ff0 past the small data and `_end` after everything.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjal f\n\tnop\n\t.data\nv:\t.word 1\n' | object a
  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n' | object b
  $ jov a.o b.o -o p
  $ entry p
  0x100000b0
  $ layout p '^\.(text|data)$'
  .text 20 100000b0 100000b0
  .data 10 100100d0 100100d0
  $ symbols p '__start|f|_gp|_end'
  __start 100000b0
  f 100000c0
  _end 100100e0
  _gp 100180d0

Each emulation links its own ABI and byte order, with a script of its own.

  $ for m in elf32btsmipn32:-n32 elf32ltsmipn32:'-n32 -EL' elf32btsmip:-32 elf32ltsmip:'-32 -EL' \
  >          elf64btsmip:-64 elf64ltsmip:'-64 -EL'; do
  >   printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object m ${m#*:}
  >   jov -m ${m%%:*} m.o -o pm && kodrim -f pm | sed -n 's/.*file format //p'
  > done
  elf32-ntradbigmips
  elf32-ntradlittlemips
  elf32-tradbigmips
  elf32-tradlittlemips
  elf64-tradbigmips
  elf64-tradlittlemips
  $ jov --verbose -m elf64ltsmip m.o -o pm | grep -c OUTPUT_FORMAT
  1

A 64-bit program carries its register information in .MIPS.options, aligned to 8 bytes.

  $ kodrim -h pm | grep -o '\.MIPS\.options.*'
  .MIPS.options 00000028  0000000010000078  0000000010000078  00000078  2**3

A missing entry symbol is a warning, and the start of .text stands in for it.

  $ jov b.o -o q
  jov: warning: cannot find entry symbol __start; defaulting to 0000000010000090
  $ entry q
  0x10000090
