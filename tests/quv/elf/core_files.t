A MIPS core file: its process-status note gives the registers as ".reg/PID" and ".reg", and its
loaded segment a section of its own.

  $ python3 -m elf_core core 1234 11 prog 'prog -x'
  $ kodrim -h core | sed -n '/Idx/,$p'
  Idx Name          Size      VMA       LMA       File off  Algn
    0 note0         000001a8  00000000  00000000  00000074  2**2
                    CONTENTS, READONLY
    1 .reg/1234     000000b4  00000000  00000000  000000d0  2**2
                    CONTENTS
    2 .reg          000000b4  00000000  00000000  000000d0  2**2
                    CONTENTS
    3 load1         00000010  00400000  00000000  0000021c  2**2
                    CONTENTS, ALLOC, LOAD, READONLY, CODE
  $ kodrim -s -j .reg core | sed -n 5,6p
   0000 00001000 00001001 00001002 00001003  ................
   0010 00001004 00001005 00001006 00001007  ................

A process status of another size than its layout's is not read; a note that claims more bytes
than the segment holds makes the file unreadable.

  $ python3 -m elf_core short 1234 11 prog 'prog -x' 100
  $ kodrim -h short | grep -E '^ +[0-9]' | tr -s ' ' | cut -d' ' -f3
  note0
  load1
  $ python3 -m elf_core long 1234 11 prog 'prog -x' 256 100000
  $ kodrim -h long
  kodrim: long: File format not recognized
  [1]
