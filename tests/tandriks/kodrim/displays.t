Disassembly with relocations: labels, branch targets, the relocation under its instruction, a run
of zeroes as "...", and a data object dumped as data up to the section's end.

  $ cat > d.s <<'S'
  > 	.text
  > 	.globl f
  > 	.type f,@function
  > f:	addiu $4,$4,1
  > 	beq $4,$0,1f
  > 	nop
  > 	jal g
  > 	nop
  > 	.space 16
  > 1:	jr $31
  > 	nop
  > 	.type table,@object
  > table:	.byte 1,2,3,4,5
  > S
  $ as -o d.o d.s
  $ kodrim -dr d.o
  
  d.o:     file format elf32-tradbigmips
  
  
  Disassembly of section .text:
  
  00000000 <f>:
     0:\t24840001 \taddiu\ta0,a0,1 (esc)
     4:\t10800008 \tbeqz\ta0,28 <f+0x28> (esc)
     8:\t00000000 \tnop (esc)
     c:\t0c000000 \tjal\t0 <f> (esc)
  \t\t\tc: R_MIPS_26\tg (esc)
    10:\t00000000 \tnop (esc)
  \t... (esc)
    28:\t03e00008 \tjr\tra (esc)
    2c:\t00000000 \tnop (esc)
    30:\t00000000 \tnop (esc)
  
  00000034 <table>:
    34:\t01020304 05000000 00000000              ............ (esc)

A window inside a function names its start after the function; -z shows the zeroes, and the
options of -M show the real instructions and numeric registers. -D decodes the data too.

  $ kodrim -dz --start-address=0x20 --stop-address=0x2c -M no-aliases,gpr-names=numeric d.o | tail -5
  
  00000020 <f+0x20>:
    20:\t00000000 \tsll\t$0,$0,0x0 (esc)
    24:\t00000000 \tsll\t$0,$0,0x0 (esc)
    28:\t03e00008 \tjr\t$31 (esc)
  $ kodrim -D --start-address=0x34 d.o | tail -4
  00000034 <table>:
    34:\t01020304 \t0x1020304 (esc)
    38:\t05000000 \tbltz\tt0,3c <table+0x8> (esc)
    3c:\t00000000 \tnop (esc)

A section whose contents cannot be read is reported and skipped, the others are shown, and the
status is 1.

  $ cp d.o bad.o
  $ elf-section bad.o .text 4 0x100000
  $ kodrim -s -j .text -j .reginfo bad.o
  kodrim: Reading .text section of bad.o failed: File truncated
  
  bad.o:     file format elf32-tradbigmips
  
  Contents of section .reginfo:
   0000 80000010 00000000 00000000 00000000  ................
   0010 00000000 00000000                    ........        
  [1]
  $ kodrim -d bad.o 2>&1 | grep -v '^$'
  kodrim: Reading .text section of bad.o failed: File truncated
  bad.o:     file format elf32-tradbigmips

A string table without its final zero ends its last string at the table's end.

  $ printf '\t.stabs "a.c",100,0,0,0\n\t.stabs "x:G1",32,0,0,0\n' | as -o st.o
  $ elf-section st.o .stabstr last 0x58
  $ kodrim -G st.o | tail -3
  0      SO     0      0      00000000 18     a.c
  1      GSYM   0      0      00000000 22     x:G1X
  
  $ kodrim -g st.o | tail -2
  a.c:
  <undefined> x /* 0x0 */;

An archive is dumped member by member.

  $ cp d.o a.o
  $ cp st.o b.o
  $ pek rc lib.a a.o b.o
  $ kodrim -f lib.a | grep -v '^$'
  In archive lib.a:
  a.o:     file format elf32-tradbigmips
  architecture: mips:4000, flags 0x00000011:
  HAS_RELOC, HAS_SYMS
  start address 0x00000000
  b.o:     file format elf32-tradbigmips
  architecture: mips:4000, flags 0x00000010:
  HAS_SYMS
  start address 0x00000000

An object cut off anywhere gives messages, never a crash.

  $ size=$(wc -c < d.o)
  $ for n in $(seq 1 23 $size); do
  >   head -c $n d.o > cut.o
  >   for option in -x -dr -s -G -g -W; do
  >     ASAN_OPTIONS=exitcode=86 kodrim $option cut.o > /dev/null 2>&1
  >     [ $? -le 1 ] || echo "cut at $n: kodrim $option crashed"
  >   done
  > done

Source lines with -S are found where the debugging information says, under a prefix that
replaces its first directories, or in the directories of -I by the file's own name.

  $ mkdir src
  $ printf 'int add(int a, int b) {\n  return a + b;\n}\n' > src/p.c
  $ (cd src && yrc -g -fdebug-prefix-map=$PWD=/build/deep -c p.c -o ../p.o)
  $ kodrim -dl p.o | sed -n 7,9p
  00000000 <add>:
  add():
  /build/deep/p.c:1
  $ kodrim -dS p.o | sed -n 7,8p
  00000000 <add>:
     0:\t27bdffe0 \taddiu\tsp,sp,-32 (esc)
  $ kodrim -dS --prefix=$PWD/src/ --prefix-strip=2 p.o | sed -n 7,9p
  00000000 <add>:
  int add(int a, int b) {
     0:\t27bdffe0 \taddiu\tsp,sp,-32 (esc)
  $ kodrim -dS -I src p.o | sed -n 8p
  int add(int a, int b) {

--adjust-vma moves every section but the debugging ones.

  $ kodrim -h --adjust-vma=0x1000 p.o | grep -A1 -E ' \.(text|debug_info) '
    0 .text         00000050  00001000  00001000  00000040  2**4
                    CONTENTS, ALLOC, LOAD, READONLY, CODE
  --
    7 .debug_info   00000065  00000000  00000000  0000011c  2**0
                    CONTENTS, RELOC, READONLY, DEBUGGING

A compressed DWARF section is inflated before it is shown.

  $ python3 - <<'PY'
  > import struct, zlib
  > data = b"hello\0world\0"
  > packed = b'ZLIB' + struct.pack('>Q', len(data)) + zlib.compress(data)
  > open('z.s', 'w').write('\t.section .zdebug_str,"",@progbits\n\t.byte %s\n' % ','.join(map(str, packed)))
  > PY
  $ as -o z.o z.s
  $ kodrim -Ws z.o | grep -A2 Contents
  Contents of the .zdebug_str section:
  
    0x00000000 68656c6c 6f00776f 726c6400          hello.world.

-i lists the formats with their byte orders and architectures.

  $ kodrim -i | sed -n 1,4p
  QUV header file version (KRO Tandriks) 1.0.0
  elf32-ntradbigmips
   (header big endian, data big endian)
    mips

Register names follow -M, one kind at a time or all with reg-names; a name that is not listed
leaves the names alone. The help lists those options.

  $ printf 'addu $12,$13,$14\nadd.s $f1,$f2,$f12\nmfc0 $4,$12\nrdhwr $3,$2\n' | as -32 -mips32r2 -o names.o
  $ for option in gpr-names=numeric gpr-names=n32 fpr-names=32 fpr-names=n32 cp0-names=r4000 \
  >     cp0-names=nosuch hwr-names=numeric reg-names=n32 reg-names=numeric; do
  >   echo "$option: $(kodrim -d -M $option names.o | awk -F'\t' '/^ +[0-9a-f]+:/ { print $3, $4 }' | paste -sd';')"
  > done
  gpr-names=numeric: addu $12,$13,$14;add.s $f1,$f2,$f12;mfc0 $4,c0_status;rdhwr $3,hwr_cc
  gpr-names=n32: addu t0,t1,t2;add.s $f1,$f2,$f12;mfc0 a0,c0_status;rdhwr v1,hwr_cc
  fpr-names=32: addu t4,t5,t6;add.s fv0f,fv1,fa0;mfc0 a0,c0_status;rdhwr v1,hwr_cc
  fpr-names=n32: addu t4,t5,t6;add.s ft14,fv1,fa0;mfc0 a0,c0_status;rdhwr v1,hwr_cc
  cp0-names=r4000: addu t4,t5,t6;add.s $f1,$f2,$f12;mfc0 a0,c0_sr;rdhwr v1,hwr_cc
  cp0-names=nosuch: addu t4,t5,t6;add.s $f1,$f2,$f12;mfc0 a0,c0_status;rdhwr v1,hwr_cc
  hwr-names=numeric: addu t4,t5,t6;add.s $f1,$f2,$f12;mfc0 a0,c0_status;rdhwr v1,$2
  reg-names=n32: addu t0,t1,t2;add.s ft14,fv1,fa0;mfc0 a0,c0_status;rdhwr v1,hwr_cc
  reg-names=numeric: addu $12,$13,$14;add.s $f1,$f2,$f12;mfc0 $4,$12;rdhwr $3,$2
  $ kodrim --help | grep -o '^  [a-z0-9-]*-names=[A-Z]*' | paste -sd' '
    gpr-names=ABI   fpr-names=ABI   cp0-names=ARCH   hwr-names=ARCH   reg-names=ABI   reg-names=ARCH

The address column is as wide as the section's end needs, with blanks for leading zeroes, and a
64-bit program's addresses keep their digits above the low 32 bits. A little-endian object shows
the same words as a big-endian one. Of two symbols at one address the function names the block,
and in the program the branch to it.

  $ cat > w.s <<'S'
  > 	.set noreorder
  > 	.text
  > 	.globl f
  > 	.type f,@function
  > f:
  > 	.globl g
  > g:	addiu $4,$4,1
  > 	lui $2,0xabcd
  > 	b g
  > 	nop
  > S
  $ as -EL -o el.o w.s
  $ kodrim -d el.o | tail -5
  00000000 <f>:
     0:\t24840001 \taddiu\ta0,a0,1 (esc)
     4:\t3c02abcd \tlui\tv0,0xabcd (esc)
     8:\t1000ffff \tb\t8 <f+0x8> (esc)
     c:\t00000000 \tnop (esc)
  $ as -64 -o w64.o w.s
  $ jov -m elf64btsmip -Ttext=0x120000000 -e f w64.o -o w64
  $ kodrim -d w64 | tail -5
  0000000120000000 <f>:
     120000000:\t24840001 \taddiu\ta0,a0,1 (esc)
     120000004:\t3c02abcd \tlui\tv0,0xabcd (esc)
     120000008:\t1000fffd \tb\t120000000 <f> (esc)
     12000000c:\t00000000 \tnop (esc)
