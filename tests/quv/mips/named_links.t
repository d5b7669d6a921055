A GP table, a content section and an events section link to the section their name ends with.
Where no section has that name the field is left as it is, and nothing more is said: the object
is written as for any other section.

  $ printf '\t.sdata\n\t.word 1\n\t.section .gptab.sdata\n\t.word 0,0\n\t.section .gptab.nowhere\n\t.word 0,0\n\t.section .MIPS.events.text\n\t.word 1\n\t.section .MIPS.events.gone\n\t.word 1\n\t.section .MIPS.post_rel.lost\n\t.word 1\n' | as -32 -o links.o
  $ python3 - <<'END'
  > from mdebug import elf_sections, section_headers
  > import struct
  > data = open('links.o', 'rb').read()
  > headers, order, _ = section_headers(data)
  > names = list(elf_sections(data)[0])
  > for name in ('.gptab.sdata', '.gptab.nowhere', '.MIPS.events.text', '.MIPS.events.gone',
  >              '.MIPS.post_rel.lost'):
  >     link, info = struct.unpack_from(order + 'II', data, headers[names.index(name)] + 24)
  >     print(name, names[link] or 0, names[info] or 0)
  > END
  .gptab.sdata 0 .sdata
  .gptab.nowhere 0 0
  .MIPS.events.text .text 0
  .MIPS.events.gone 0 0
  .MIPS.post_rel.lost 0 0
