"""Damages one field of a MIPS ELF object, for tests of what the tools make of bad input.

    python3 -m elf_patch reloc OBJECT SECTION INDEX FIELD VALUE

sets field offset, type or sym of relocation INDEX in the relocation section SECTION (".rel.text",
".rela.data", ...), in any of the three record layouts.
"""

import struct
import sys

from mdebug import elf_sections


def patch_reloc(path, section, index, field, value):
    data = bytearray(open(path, "rb").read())
    sections, order, wide = elf_sections(data)
    offset, _, _ = sections[section]
    index, value = int(index), int(value, 0)
    rela = section.startswith(".rela")
    if wide:
        at = offset + index * (24 if rela else 16)
        layout = {"offset": (0, "Q"), "sym": (8, "I"), "type": (15, "B")}
    else:
        at = offset + index * (12 if rela else 8)
        layout = {"offset": (0, "I")}
        info, = struct.unpack_from(order + "I", data, at + 4)
        if field == "sym":
            struct.pack_into(order + "I", data, at + 4, value << 8 | info & 0xff)
        elif field == "type":
            struct.pack_into(order + "I", data, at + 4, info & ~0xff | value)
    if field in layout:
        where, kind = layout[field]
        struct.pack_into(order + kind, data, at + where, value)
    open(path, "wb").write(data)


if __name__ == "__main__":
    {"reloc": patch_reloc}[sys.argv[1]](*sys.argv[2:])
