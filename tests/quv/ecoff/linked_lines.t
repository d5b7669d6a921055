Objects whose ".mdebug" holds ECOFF line numbers: a.c has main, b.c has f, and both include
stdio.h, a header file that may be merged. Line bytes: a high nibble adds to the line (8: the
next two bytes do), a low nibble counts instructions less one.

  $ cat > a.s <<'END'
  > 	.text
  > 	.globl main
  > 	.ent main
  > main:
  > 	addiu $29,$29,-8
  > 	jal f
  > 	nop
  > 	addiu $29,$29,8
  > 	jr $31
  > 	nop
  > 	.end main
  > 	.section .mdebug
  > 	.space 512
  > END
  $ cat > b.s <<'END'
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:
  > 	nop
  > 	nop
  > 	jr $31
  > 	nop
  > 	.end f
  > 	.section .mdebug
  > 	.space 512
  > END
  $ objects() {
  >   as -32 $1 a.s -o a.o && as -32 $1 b.s -o b.o &&
  >   python3 -m mdebug put a.o 'a.c:main@0:10:01f180010000' '+stdio.h' &&
  >   python3 -m mdebug put b.o 'b.c:f@0:20:0011' '+stdio.h'
  > }
  $ objects -EB

The object's own lines, then the linked program's: the files' and procedures' addresses move with
.text, the header file is kept once, and b.o's relative-file entry for it names a.o's copy.

  $ kodrim -dl a.o | grep -A1 '^a.c' | tr -s '\t' ' '
  a.c:10
   0: 0c000000 jal 0 <main>
  --
  a.c:9
   8: 00000000 nop
  --
  a.c:265
   10: 27bd0008 addiu sp,sp,8
  $ jov -m elf32btsmip -e main -o prog a.o b.o
  $ python3 -m mdebug show prog | grep -v '^external _'
  magic 0x7009 files 3 procedures 2 symbols 5 externals 17 lines 8 strings 24 relative files 4
  file 0 a.c adr 0x10000090 symbols 0+2 procedures 0+1 strings 0+10 rfd 0+2
    procedure main adr 0x0 symbol value 0x10000090 line 10
  file 1 stdio.h adr 0x10000090 symbols 2+1 procedures 1+0 strings 0+18 rfd 0+2
  file 2 b.c adr 0x100000b0 symbols 3+2 procedures 1+1 strings 0+24 rfd 2+2
    procedure f adr 0x0 symbol value 0x100000b0 line 20
  relative files 0 1 2 1
  external .text file -1 value 0x10000090 st 4 sc 1
  external .init file -1 value 0x100000c0 st 4 sc 22
  external .fini file -1 value 0x100000c0 st 4 sc 26
  external .data file -1 value 0x100100c0 st 4 sc 2
  external .rodata file -1 value 0x100100c0 st 4 sc 15
  external .sdata file -1 value 0x100100c0 st 4 sc 13
  external .sbss file -1 value 0x100100c0 st 4 sc 14
  external .bss file -1 value 0x100100c0 st 4 sc 3
  external f file 2 value 0x100000b0 st 6 sc 1
  external main file 0 value 0x10000090 st 6 sc 1
  $ kodrim -dl prog | grep -A1 '\.c:' | tr -s '\t' ' '
  a.c:10
  10000090: 0c00002c jal 100000b0 <f>
  --
  a.c:9
  10000098: 00000000 nop
  --
  a.c:265
  100000a0: 27bd0008 addiu sp,sp,8
  --
  b.c:20
  100000b0: 00000000 nop
  b.c:21
  100000b4: 03e00008 jr ra

A relocatable link keeps each file's strings apart, and links again to the same lines.

  $ jov -m elf32btsmip -r -o r.o a.o b.o
  $ python3 -m mdebug show r.o | grep '^file'
  file 0 a.c adr 0x0 symbols 0+2 procedures 0+1 strings 0+9 rfd 0+2
  file 1 stdio.h adr 0x0 symbols 2+1 procedures 1+0 strings 9+8 rfd 0+2
  file 2 b.c adr 0x20 symbols 3+2 procedures 1+1 strings 17+6 rfd 2+2
  $ jov -m elf32btsmip -e main -o again r.o
  $ kodrim -dl again | grep '\.c:'
  a.c:10
  a.c:9
  a.c:265
  b.c:20
  b.c:21

The same in little-endian objects.

  $ objects -EL
  $ jov -m elf32ltsmip -e main -o prog a.o b.o
  $ python3 -m mdebug show prog | grep -c stdio.h
  1
  $ kodrim -dl prog | grep '\.c:'
  a.c:10
  a.c:9
  a.c:265
  b.c:20
  b.c:21

Damaged tables are refused by the link and give no lines, or only those they still hold.

  $ objects -EB
  $ for field in ifdMax:0x7fffffff cbFdOffset:0x7ffffff0 isymMax:0x10000000 crfd:3 \
  >              fdr.csym:0x40000000 fdr.isymBase:0xfffffff0 fdr.rss:0x99999; do
  >   cp a.o d.o && python3 -m mdebug damage d.o ${field%%:*} ${field#*:}
  >   echo "$field: $(kodrim -dl d.o | grep -c '^a.c:')"
  >   jov -m elf32btsmip -e main -o d d.o b.o || echo refused
  > done
  ifdMax:0x7fffffff: 0
  jov: final link failed: Bad value
  refused
  cbFdOffset:0x7ffffff0: 0
  jov: final link failed: Bad value
  refused
  isymMax:0x10000000: 0
  jov: final link failed: Bad value
  refused
  crfd:3: 0
  jov: final link failed: Bad value
  refused
  fdr.csym:0x40000000: 3
  jov: final link failed: Bad value
  refused
  fdr.isymBase:0xfffffff0: 3
  jov: final link failed: Bad value
  refused
  fdr.rss:0x99999: 0
  jov: final link failed: Bad value
  refused

A global symbol's storage class comes from its output section's name; an unknown name is
absolute, and a common symbol is placed among the small or the ordinary uninitialised data.

  $ cat > c.s <<'END'
  > 	.globl ro, dr, cm
  > 	.section .rodata
  > ro:	.word 1
  > 	.section .data.rel.ro,"aw"
  > dr:	.word 2
  > 	.comm cm,8
  > 	.section .mdebug
  > 	.space 512
  > END
  $ as -32 -EB c.s -o c.o && python3 -m mdebug put c.o 'c.c'
  $ jov -m elf32btsmip -e main -o prog a.o b.o c.o
  $ python3 -m mdebug show prog | grep -E 'external (ro|dr|cm) '
  external ro file -1 value 0x100000e0 st 1 sc 15
  external cm file -1 value 0x100100f0 st 1 sc 14
  external dr file -1 value 0x100100e4 st 1 sc 5

Objects whose ECOFF tables the assembler made link into a program that runs, and whose
addresses map to the lines of both files.

  $ cat > m1.s <<'END'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	.frame $sp,8,$31
  > 	addiu $sp,$sp,-8
  > 	jal f
  > 	move $4,$2
  > 	break 1023
  > 	.end __start
  > END
  $ cat > m2.s <<'END'
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:
  > 	li $2,7
  > 	jr $31
  > 	.end f
  > END
  $ echo 'SECTIONS { . = 0x80020000; .text : { *(.text) } .data : { *(.data) } }' > sim.x
  $ as -32 -mdebug m1.s -o m1.o && as -32 -mdebug m2.s -o m2.o
  $ jov -m elf32btsmip -T sim.x -o mprog m1.o m2.o
  $ simrun mprog
  [7]
  $ kodrim -dl mprog | grep -E '^m[12].s:|^[0-9a-f]+ <' | paste -sd' '
  80020000 <__start>: m1.s:6 m1.s:7 m1.s:8 m1.s:9 80020010 <f>: m2.s:5 m2.s:6
  $ python3 -m mdebug show mprog | grep -E '^file|procedure'
  magic 0x7009 files 2 procedures 2 symbols 8 externals 10 lines 8 strings 24 relative files 2
  file 0 m1.s adr 0x80020000 symbols 0+4 procedures 0+1 strings 0+14 rfd 0+1
    procedure __start adr 0x0 symbol value -0x7ffe0000 line 6
  file 1 m2.s adr 0x80020010 symbols 4+4 procedures 1+1 strings 0+21 rfd 1+1
    procedure f adr 0x0 symbol value -0x7ffdfff0 line 5

The same with 64-bit records, and in both byte orders.

  $ for abi in "-64 elf64btsmip" "-64 -EL elf64ltsmip" "-n32 elf32btsmipn32" "-32 -EL elf32ltsmip"; do
  >   set -- $abi; emulation=${@: -1}; options="${@:1:$#-1}"
  >   as $options -mdebug m1.s -o m1.o && as $options -mdebug m2.s -o m2.o &&
  >   jov -m $emulation -T sim.x -o mprog m1.o m2.o &&
  >   echo "$options: $(simrun mprog; echo $?) $(kodrim -dl mprog | grep -E '^m[12].s:' | paste -sd' ')"
  > done
  -64: 7 m1.s:6 m1.s:7 m1.s:8 m1.s:9 m2.s:5 m2.s:6
  -64 -EL: 7 m1.s:6 m1.s:7 m1.s:8 m1.s:9 m2.s:5 m2.s:6
  -n32: 7 m1.s:6 m1.s:7 m1.s:8 m1.s:9 m2.s:5 m2.s:6
  -32 -EL: 7 m1.s:6 m1.s:7 m1.s:8 m1.s:9 m2.s:5 m2.s:6
