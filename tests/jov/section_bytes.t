Each input section's bytes reach their place in the image, relocated, whatever surrounds them: a
section longer than any one write, the script's data between two inputs, the gap that alignment
leaves, and the same in a relocatable link.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjal f\n\tnop\n\t.data\n\t.word 0x11111111, f\n\t.space 70000\n\t.word 0x12121212\n' | object one
  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n\t.data\n\t.byte 0x22\n' | object two
  $ printf '\t.data\n\t.align 5\n\t.word f, 0x33333333\n' | object three
  $ script 'SECTIONS {
  >   .text 0x10000 : { *(.text) }
  >   .data 0x20000 : { one.o(.data) BYTE(0x55) two.o(.data) three.o(.data) }
  > }'
  $ jov -T s one.o two.o three.o -o out
  $ kodrim -s -j .text -j .data out | grep -v ' 00000000 00000000 00000000 00000000 ' | sed 1,3d
  Contents of section .text:
   10000 0c004004 00000000 00000000 00000000  ..@.............
   10010 03e00008 00000000 00000000 00000000  ................
  Contents of section .data:
   20000 11111111 00010010 00000000 00000000  ................
   31170 00000000 00000000 12121212 00000000  ................
   31180 55000000 00000000 00000000 00000000  U...............
   31190 22000000 00000000 00000000 00000000  "...............
   311a0 00010010 33333333 00000000 00000000  ....3333........
  $ jov -r one.o two.o three.o -o whole.o
  $ kodrim -s -j .data whole.o | grep -v ' 00000000 00000000 00000000 00000000 ' | sed 1,3d
  Contents of section .data:
   00000 11111111 00000000 00000000 00000000  ................
   11170 00000000 00000000 12121212 00000000  ................
   11180 22000000 00000000 00000000 00000000  "...............
   111a0 00000000 33333333 00000000 00000000  ....3333........

A write that fails is met at the section whose bytes it carries, before the inputs that follow are
relocated: past the limit on the size of files, the signal comes, or the failure when the signal is
ignored, and the later input's error is never reached.

  $ printf '\t.globl __start\n__start:\n\tnop\n\t.data\n\t.word 1\n\t.space 40000\n' | object large
  $ printf '\tjal far\n\tnop\n' | object far
  $ sh -c 'ulimit -f 20; jov --defsym far=0x40000000 large.o far.o -o limited 2>log; echo $?'
  153
  $ grep far log
  [1]
  $ sh -c "trap '' XFSZ; ulimit -f 20; jov --defsym far=0x40000000 large.o far.o -o limited"
  jov: final link failed: File too large
  [1]
