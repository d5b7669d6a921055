The call frames and the stabs of code that is not linked go with it, in every input that has
them, whatever inputs lie between: objects without them, a shared library with frames of its
own, and a file linked for its symbols alone.

  $ . $SUPPORT/linking.sh
  $ function_in_section() {
  >   printf '\t.section .text.%s,"ax",@progbits\n\t.balign 4\n\t.globl %s\n%s:\n' $1 $1 $1
  >   printf '\t.cfi_startproc\n\tjr $31\n\tnop\n\t.cfi_endproc\n'
  > }
  $ { function_in_section __start; function_in_section unused_a
  >   printf '\t.stabs "a.c",100,0,0,__start\n\t.stabs "unused_a:F1",36,0,0,unused_a\n'
  > } | object a -32 -KPIC
  $ printf '\t.text\n\t.globl helper\nhelper:\tjr $31\n\tnop\n\t.stabs "b.c",100,0,0,helper\n' |
  >   object b -32 -KPIC
  $ function_in_section shared_fn | object lib -32 -KPIC
  $ jov -m elf32btsmip -shared lib.o -o lib.so
  $ { function_in_section used_c; function_in_section unused_c
  >   printf '\t.stabs "c.c",100,0,0,used_c\n\t.stabs "unused_c:F1",36,0,0,unused_c\n'
  > } | object c -32 -KPIC
  $ function_in_section symbols_only | object d -32 -KPIC
  $ frames() { kodrim --dwarf=frames "$1" | grep -E 'CIE|FDE'; }
  $ stabs() { kodrim -s -j .stab "$1" | tail -n +5; }
  $ jov -m elf32btsmip --gc-sections -e __start -u used_c a.o lib.so b.o c.o -o out
  $ frames out
  00000000 00000010 00000000 CIE
  00000014 00000010 00000018 FDE cie=00000000 pc=10000314..10000320
  00000028 00000010 0000002c FDE cie=00000000 pc=10000320..1000032c
  $ stabs out
   0000 00000001 00000003 00000036 00000012  ...........6....
   0010 64000000 10000314 00000022 64000000  d.........."d...
   0020 00000000 00000026 64000000 10000320  .......&d...... 

The same with the file linked for its symbols alone among them.

  $ jov -m elf32btsmip --gc-sections -e __start -u used_c a.o lib.so b.o -R d.o c.o -o out-r
  $ frames out-r
  00000000 00000010 00000000 CIE
  00000014 00000010 00000018 FDE cie=00000000 pc=10000314..10000320
  00000028 00000010 0000002c FDE cie=00000000 pc=10000320..1000032c
  $ stabs out-r
   0000 00000001 00000003 00000036 00000012  ...........6....
   0010 64000000 10000314 00000022 64000000  d.........."d...
   0020 00000000 00000026 64000000 10000320  .......&d...... 
