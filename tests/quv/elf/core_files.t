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
