A relocatable link gives an object that links again.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjal f\n\tnop\n\t.data\nv:\t.word 0x11223344\n' | object a
  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n' | object b
  $ jov -r a.o b.o -o ab.o && jov ab.o -o p && entry p
  0x100000b0
  $ jov a.o b.o -o direct && cmp <(section-bytes p .text) <(section-bytes direct .text)

Collecting unused sections drops a function that nothing reaches.

  $ printf '\t.section .text.used,"ax",@progbits\n\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.section .text.unused,"ax",@progbits\n\t.globl unused\nunused:\n\tjr $31\n\tnop\n' | object gc
  $ jov --gc-sections --print-gc-sections gc.o -o pg 2>&1 | grep text
  jov: Removing unused section '.text.unused' in file 'gc.o'
  $ symbols pg '__start|unused'
  __start 10000054

A memory image has no collector of unused sections: the link says that it keeps them all.

  $ for format in binary srec ihex; do jov --gc-sections --oformat $format gc.o -o pg.$format; done
  jov: Warning: gc-sections option ignored
  jov: Warning: gc-sections option ignored
  jov: Warning: gc-sections option ignored

--build-id writes a note of the output's digest.

  $ jov --build-id a.o b.o -o pb && kodrim -s -j .note.gnu.build-id pb | sed -n 's/^ 100000d0 \(.\{26\}\).*/\1/p'
  00000004 00000014 00000003
  $ jov --build-id=0x0102 a.o b.o -o pb && section-bytes pb .note.gnu.build-id
  00000004 00000002 00000003 474e5500 0102

Memory images, all made by the generic linker: the dumper recognises S-records, Intel hex and
Tektronix hex by themselves, and each holds at every address the byte of the raw binary image.

  $ cat > bytes.py <<'END'
  > import re, subprocess, sys
  > def memory(name, *options):
  >     dump = subprocess.run(["kodrim", "-s", *options, name], capture_output=True, text=True).stdout
  >     found = {}
  >     for line in dump.splitlines():
  >         if m := re.match(r" ([0-9a-f]+) ((?:[0-9a-f]+ ?)+)  ", line):
  >             digits = m[2].replace(" ", "")
  >             for i in range(0, len(digits), 2):
  >                 found[int(m[1], 16) + i // 2] = digits[i:i + 2]
  >     return found
  > image = memory(sys.argv[1])
  > raw = open("p.bin", "rb").read()
  > base = min(image)
  > same = all(int(byte, 16) == raw[address - base] for address, byte in image.items())
  > print(len(image), "bytes", "the same" if same else "differ")
  > END
  $ jov --oformat binary a.o b.o -o p.bin
  $ for format in srec ihex tekhex; do
  >   jov --oformat $format a.o b.o -o p.$format || echo failed
  >   kodrim -f p.$format | sed -n 's/.*file format //p'
  >   python3 bytes.py p.$format
  > done
  srec
  72 bytes the same
  ihex
  72 bytes the same
  tekhex
  72 bytes the same
  $ head -1 p.srec | tr -d '\r'
  S0090000702E73726563AB
  $ od -An -tx1 p.bin | grep -c '11 22 33 44'
  1

No program writes Verilog images: that format has no link support.

  $ jov --oformat verilog a.o -o p.v
  jov: can not create hash table: Invalid operation
  [1]

A raw input file becomes a section with symbols for its start, end and size.

  $ printf 'hello\n' > data.txt
  $ jov -r -b binary data.txt -o bin.o && vyn bin.o
  00000006 D _binary_data_txt_end
  00000006 A _binary_data_txt_size
  00000000 D _binary_data_txt_start

An MRI script names the inputs; without a SECTIONS list each section goes where its kind leads.

  $ printf 'LOAD a.o\nLOAD b.o\nNAME pm\n' > link.mri
  $ jov -c link.mri && entry pm && section_names pm
  0x00000000
  .text .reginfo .data

A relocatable link can cut an output section into pieces, each starting at an input section: by
size, or by relocations, where a new piece starts at an input section whose relocations reach the
count. A piece is named from its section and marked by a symbol of that name.

  $ printf '\t.globl g\ng:\tjal f\n\tjal f\n\t.data\n\t.word 5\n' | object c
  $ jov -r --split-by-file=8 a.o b.o c.o -o split.o && layout split.o text
  .text 10 0 0
  .text.0 10 10 10
  .text.1 10 20 20
  $ symbols split.o '\.text\.[0-9]|f|g'
  .text.0 10
  f 10
  .text.1 20
  g 20
  $ jov -r --split-by-reloc=2 a.o b.o c.o -o split.o && layout split.o text
  .text 20 0 0
  .text.0 10 20 20
  $ kodrim -r -j .text.0 split.o | grep -c R_MIPS_26
  2
  $ jov -r --split-by-file a.o b.o c.o -o split.o && section_names split.o
  .reginfo .text .data .bss .pdr .text.0 .text.1 .data.0 .data.1
  $ jov split.o -o p && jov a.o b.o c.o -o direct
  $ cmp <(section-bytes p .text) <(section-bytes direct .text)

A link whose output or map cannot be written fails and leaves no output: on a full device, in
a missing folder, past a limit on the size of files.  A link killed while it writes leaves the
program that was there before whole.

  $ printf '\t.text\n\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\n\t.fill 3000,4,1\n' > w.s
  $ as -n32 w.s -o w.o
  $ for options in "-o /dev/full" "-o missing/x" "-o x -Map /dev/full" "-o x -Map missing/m"; do
  >   jov -e __start $options w.o > log 2>&1
  >   echo "$options: $? $(tail -1 log)"
  > done
  -o /dev/full: 1 jov: final link failed: No space left on device
  -o missing/x: 1 jov: cannot open output file missing/x: No such file or directory
  -o x -Map /dev/full: 1 jov: Error writing file `/dev/full'
  -o x -Map missing/m: 1 jov: cannot open map file missing/m: No such file or directory

Nor does it leave a map, part-written or whole, unless the map is a device:

  $ for options in "-o /dev/full -Map m" "-o missing/x -Map m" "-o x -Map m -e nowhere"; do
  >   echo old > m
  >   jov -e __start $options w.o > log 2>&1
  >   echo "$options: $? $(ls m x 2>&1 | tr '\n' ' ')"
  > done
  -o /dev/full -Map m: 1 ls: cannot access 'm': No such file or directory ls: cannot access 'x': No such file or directory 
  -o missing/x -Map m: 1 ls: cannot access 'm': No such file or directory ls: cannot access 'x': No such file or directory 
  -o x -Map m -e nowhere: 0 m x 
  $ rm x; jov -e __start -o /dev/full -Map /dev/null w.o 2>&1; ls /dev/null
  jov: final link failed: No space left on device
  /dev/null
  $ echo 'SECTIONS { .text : { *(.text) } .big 0x100000 : { FILL(0x55); . += 0x2000; } }' > big.ld
  $ sh -c "trap '' XFSZ; ulimit -f 4; jov -e __start -T big.ld -Map m -o x w.o" 2>&1; ls m x
  jov: final link failed: File too large
  ls: cannot access 'm': No such file or directory
  ls: cannot access 'x': No such file or directory
  [2]
  $ sh -c 'ulimit -f 4; jov -e __start -T big.ld -Map m -o x w.o; echo $?' 2>/dev/null; ls m x
  153
  ls: cannot access 'm': No such file or directory
  ls: cannot access 'x': No such file or directory
  [2]
  $ sh -c "trap '' XFSZ; ulimit -f 4; jov -e __start -o x w.o"
  jov: final link failed: File too large
  [1]
  $ ls /dev/full x
  ls: cannot access 'x': No such file or directory
  /dev/full
  [2]
  $ echo old > x
  $ sh -c 'ulimit -f 4; jov -e __start -o x w.o; echo $?' 2>/dev/null
  153
  $ cat x
  old

The symbol table's names are each stored once: a local symbol and a global one of the same name
share theirs, and the link's own symbols follow the inputs' locals.

  $ cat > strtab.py <<'EOF'
  > import struct, sys
  > data = open(sys.argv[1], "rb").read()
  > shoff, = struct.unpack_from(">I", data, 32)
  > shentsize, shnum, shstrndx = struct.unpack_from(">HHH", data, 46)
  > def header(i): return struct.unpack_from(">IIIIII", data, shoff + i * shentsize)
  > names = header(shstrndx)
  > for i in range(shnum):
  >     name, kind, _, _, offset, size = header(i)
  >     if data[names[4] + name:].split(b"\0")[0] == b".strtab":
  >         print(*[text.decode() for text in data[offset:offset + size].split(b"\0")[1:-1]])
  > EOF
  $ printf '\t.globl __start\n__start:\ntwin:\n\tjal twin\n\tnop\nsolo:\n\tnop\n' | object local
  $ printf '\t.globl twin\ntwin:\n\tjr $31\n\tnop\n' | object global
  $ jov local.o global.o -o twins && python3 strtab.py twins
  twin solo _fdata _gp __start _ftext __bss_start _edata _end _fbss
  $ jov -x local.o global.o -o twins && python3 strtab.py twins
  _fdata _gp __start _ftext twin __bss_start _edata _end _fbss
