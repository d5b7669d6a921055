Sections flagged to follow the order of the sections they are linked to are laid out in that
order, whatever the order they came in; mixing them with unordered sections in one output section
is an error.

  $ . $SUPPORT/linking.sh
  $ cat > order.py <<'END'
  > import struct, sys
  > sys.path.insert(0, sys.argv[1])
  > from mdebug import elf_sections, section_headers
  > path = sys.argv[2]
  > data = bytearray(open(path, "rb").read())
  > headers, order, wide = section_headers(data)
  > names = list(elf_sections(data)[0])
  > for pair in sys.argv[3:]:
  >     section, target = pair.split("=")
  >     at = headers[names.index(section)]
  >     flags, = struct.unpack_from(order + "I", data, at + 8)
  >     struct.pack_into(order + "I", data, at + 8, flags | 0x80)
  >     struct.pack_into(order + "I", data, at + 0x18, names.index(target))
  > open(path, "wb").write(data)
  > END
  $ printf '\t.section .text.b,"ax",@progbits\n\t.word 0xbbbbbbbb\n\t.section .meta.b,"a",@progbits\n\t.word 0x22222222\n\t.section .text.a,"ax",@progbits\n\t.word 0xaaaaaaaa\n\t.section .meta.a,"a",@progbits\n\t.word 0x11111111\n\t.section .meta.c,"a",@progbits\n\t.word 0x33333333\n' | object m
  $ python3 order.py $SUPPORT m.o .meta.a=.text.a .meta.b=.text.b

The linked sections are placed a before b, so the ordered ones follow them and not the input.

  $ script 'SECTIONS { .text : { *(.text.a) *(.text.b) } .meta : { *(.meta.b) *(.meta.a) } .other : { *(.meta.c) } }'
  $ jov -T s -e 0 m.o -o p
  $ section-bytes p .text
  aaaaaaaa bbbbbbbb 00000000 00000000
  $ section-bytes p .meta
  11111111 22222222

Placed the other way round, the ordered sections follow.

  $ script 'SECTIONS { .text : { *(.text.b) *(.text.a) } .meta : { *(.meta.a) *(.meta.b) } .other : { *(.meta.c) } }'
  $ jov -T s -e 0 m.o -o p
  $ section-bytes p .meta
  22222222 11111111

An unordered section among them is refused.

  $ script 'SECTIONS { .text : { *(.text.a) *(.text.b) } .meta : { *(.meta.b) *(.meta.c) *(.meta.a) } }'
  $ jov -T s m.o -o p
  jov: .meta has both ordered [`.meta.b' in m.o] and unordered [`.meta.c' in m.o] sections
  jov: final link failed: Bad value
  [1]

Inputs without ordered sections, before and after the one with them, leave the order as it was.

  $ printf '\t.data\n\t.word 7\n' | object plain
  $ script 'SECTIONS { .text : { *(.text.a) *(.text.b) } .meta : { *(.meta.b) *(.meta.a) } .other : { *(.meta.c) } .data : { *(.data) } }'
  $ jov -T s -e 0 plain.o m.o plain.o -o p
  $ section-bytes p .meta
  11111111 22222222
