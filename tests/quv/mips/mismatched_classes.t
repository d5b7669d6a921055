An object of the other ELF class than the output's is relocated on its own, against final
addresses, since nothing was set aside for it while symbols were added. With the mismatch not
reported, a static link takes it; a shared object cannot take its relocations, and one needs an
input object of its own format to hold its dynamic sections. A refused link writes nothing.

  $ printf '.text\n.globl f\nf: jr $31\nnop\n' > f.s
  $ printf '.text\n.globl g\ng: jr $31\nnop\n' > g.s
  $ printf '.data\n.globl d\nd: .dword g\n' > d.s
  $ for order in EB EL; do
  >   as -32 -$order f.s -o f32$order.o
  >   as -n32 -$order f.s -o fn32$order.o
  >   for file in g d; do
  >     as -64 -$order $file.s -o ${file}64$order.o
  >     as -n32 -$order $file.s -o ${file}n32$order.o
  >   done
  > done

Under the default emulation, n32, neither an o32 nor an n64 object is of the output's format:

  $ jov -shared --no-warn-mismatch f32EB.o g64EB.o -o x.so
  jov: x.so: cannot make a shared object: no input object is of its format elf32-ntradbigmips
  jov: final link failed: File in wrong format
  [1]
  $ jov -m elf32ltsmip -shared --no-warn-mismatch g64EL.o -o x.so
  jov: x.so: cannot make a shared object: no input object is of its format elf32-tradlittlemips
  jov: final link failed: File in wrong format
  [1]

With an object of the output's format, the other class's code without relocations links, and
the result reads as a shared object; a word that the loader is to fill is refused, in each
pairing of classes and byte orders:

Nor does a shared object or position-independent executable made only of raw bytes, or of a
library that is not needed:

  $ printf 'raw' > raw.bin
  $ jov -m elf32btsmip -shared -b binary raw.bin -o x.so
  jov: x.so: cannot make a shared object: no input object is of its format elf32-tradbigmips
  jov: final link failed: File in wrong format
  [1]
  $ jov -m elf32btsmip -shared f32EB.o -o libf.so
  $ jov -m elf32btsmip -pie --as-needed libf.so -o x.so
  jov: warning: cannot find entry symbol __start; defaulting to 0000000000000034
  jov: x.so: cannot make a shared object: no input object is of its format elf32-tradbigmips
  jov: final link failed: File in wrong format
  [1]
  $ rm libf.so

  $ jov -m elf32btsmip -shared --no-warn-mismatch f32EB.o g64EB.o -o x.so
  $ kodrim -T x.so | grep ' [fg]$'
  000002e0 g    D  .text	00000000 f
  000002f0 g    D  .text	00000000 g
  $ jov -m elf32btsmip -shared --no-warn-mismatch f32EB.o d64EB.o g64EB.o -o y.so
  jov: d64EB.o: .data: an ELF32 shared object cannot take the relocations of an ELF64 input
  jov: final link failed: File in wrong format
  [1]
  $ jov -m elf32ltsmipn32 -shared --no-warn-mismatch fn32EL.o d64EL.o g64EL.o -o y.so
  jov: d64EL.o: .data: an ELF32 shared object cannot take the relocations of an ELF64 input
  jov: final link failed: File in wrong format
  [1]
  $ jov -m elf32btsmip -pie -e f --no-warn-mismatch f32EB.o d64EB.o g64EB.o -o y.so
  jov: d64EB.o: .data: an ELF32 shared object cannot take the relocations of an ELF64 input
  jov: final link failed: File in wrong format
  [1]
  $ jov -m elf64btsmip -shared --no-warn-mismatch g64EB.o dn32EB.o -o y.so
  jov: dn32EB.o: .data: an ELF64 shared object cannot take the relocations of an ELF32 input
  jov: final link failed: File in wrong format
  [1]
  $ ls *.so
  x.so

A relocatable link refuses the other class's relocations; a static link relocates them:

  $ jov -m elf32btsmip -r --no-warn-mismatch f32EB.o d64EB.o -o r.o
  jov: Attempt to do relocatable link with elf64-tradbigmips input and elf32-tradbigmips output
  jov: final link failed: File in wrong format
  [1]
  $ jov -m elf32btsmip -e f --no-warn-mismatch f32EB.o d64EB.o g64EB.o -o static
  $ vyn static | grep ' [gd]$'
  10010120 D d
  100000c0 T g
  $ kodrim -s -j .data static | tail -1
   10010120 00000000 100000c0 00000000 00000000  ................
