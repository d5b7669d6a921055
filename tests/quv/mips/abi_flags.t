Objects of other assemblers carry a ".MIPS.abiflags" record of what their code needs. A link
makes one record that asks all that the inputs ask: the highest ISA level, revision and register
sizes, the extension bits together, and a floating-point ABI that both can run with (here either
register mode, and double precision).

  $ record() {  # NAME ABI-OPTIONS LEVEL REVISION FP-SIZE FP-ABI ASES FLAGS
  >   printf '\t.section .MIPS.abiflags,"a",@progbits\n\t.align 3\n\t.half 0\n' > $1.s
  >   printf '\t.byte %s, %s, 1, %s, 0, %s\n\t.word 0, %s, %s, 0\n' $3 $4 $5 $6 $7 $8 >> $1.s
  >   printf '\t.text\n\t.globl %s\n%s:\n\tnop\n' $1 $1 >> $1.s
  >   as $2 $1.s -o $1.o && python3 -m elf_patch header $1.o .MIPS.abiflags type 0x7000002a
  > }
  $ abi_flags() { section-bytes "$1" .MIPS.abiflags; }
  $ for way in '-32 -EB:elf32btsmip' '-64 -EL:elf64ltsmip'; do
  >   record a "${way%:*}" 32 1 1 5 0x4 0x1
  >   record b "${way%:*}" 32 2 2 1 0x1 0x0
  >   jov -m ${way#*:} -e a -o ab a.o b.o && jov -m ${way#*:} -e a -o ba b.o a.o
  >   jov -m ${way#*:} -r -o ab.o a.o b.o && jov -m ${way#*:} -r -o ba.o b.o a.o
  >   for out in ab ba ab.o ba.o; do abi_flags $out; done | uniq
  > done
  00002002 01020001 00000000 00000005 00000001 00000000
  00002002 01020001 00000000 05000000 01000000 00000000

The output's section has its type, and a later link reads the record back. An input without a
record still counts by the architecture in its header.

  $ python3 - ab <<'EOF'
  > import struct, sys
  > from mdebug import elf_sections, section_headers
  > data = open(sys.argv[1], 'rb').read()
  > headers, order, _ = section_headers(data)
  > at = headers[list(elf_sections(data)[0]).index('.MIPS.abiflags')]
  > print(hex(struct.unpack_from(order + 'I', data, at + 4)[0]))
  > EOF
  0x7000002a
  $ printf '\t.globl c\nc:\tnop\n' | as -64 -EL -mips64r2 -o c.o
  $ jov -m elf64ltsmip -e a -o abc ab.o c.o && abi_flags abc
  00004002 01020001 00000000 05000000 01000000 00000000

A record that is not understood is left out of the output's, with a warning.

  $ record d '-64 -EL' 64 2 2 6 0 0 && python3 -m elf_patch header d.o .MIPS.abiflags size 16
  $ jov -m elf64ltsmip -e a -o abd ab.o d.o && abi_flags abd
  jov: d.o: duplicate section `.MIPS.abiflags' has different size
  jov: d.o: warning: `.MIPS.abiflags' is not one record of version 0 and is ignored
  00002002 01020001 00000000 05000000 01000000 00000000

The same when the record that is not understood comes first: the output's is made from the
others.

  $ jov -m elf64ltsmip -e a -o dab d.o ab.o && abi_flags dab
  jov: d.o: duplicate section `.MIPS.abiflags' has different size
  jov: d.o: warning: `.MIPS.abiflags' is not one record of version 0 and is ignored
  00002002 01020001 00000000 05000000 01000000 00000000
  $ jov -m elf64ltsmip -r -o dab.o d.o ab.o 2>/dev/null && abi_flags dab.o
  00002002 01020001 00000000 05000000 01000000 00000000

Records whose floating-point ABIs no code runs with both are warned of, in either order, where the
inputs carry no attribute that says so already; the first input's ABI is kept.

  $ record h -32 32 1 1 1 0 0 && record s -32 32 1 0 3 0 0
  $ jov -m elf32btsmip -e h -o hs h.o s.o && abi_flags hs
  jov: s.o: warning: floating-point ABI 3 of `.MIPS.abiflags' does not go with 1 of the inputs before it
  00002001 01010001 00000000 00000000 00000000 00000000
  $ jov -m elf32btsmip -e h -o sh s.o h.o && abi_flags sh
  jov: h.o: warning: floating-point ABI 1 of `.MIPS.abiflags' does not go with 3 of the inputs before it
  00002001 01010003 00000000 00000000 00000000 00000000
