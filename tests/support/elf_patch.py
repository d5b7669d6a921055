"""Damages one field of a MIPS ELF object, for tests of what the tools make of bad input.

    python3 -m elf_patch reloc OBJECT SECTION INDEX FIELD VALUE

sets field offset, type or sym of relocation INDEX in the relocation section SECTION (".rel.text",
".rela.data", ...), in any of the three record layouts; in the 64-bit one also ssym, type2 and
type3, the special symbol and the second and third types of the record.

    python3 -m elf_patch link OBJECT SECTION TARGET

makes the header of SECTION link to the section named TARGET.

    python3 -m elf_patch header OBJECT SECTION FIELD VALUE

sets a field of a section header: type, size, link, info, align or entsize.

    python3 -m elf_patch symbol OBJECT NAME TYPE NEW_NAME

sets the type of the symbol NAME, renames it in place to NEW_NAME (which must not be longer) and
prints its index.
"""

import struct
import sys

from mdebug import elf_sections, section_headers


def patch_reloc(path, section, index, field, value):
    data = bytearray(open(path, "rb").read())
    sections, order, wide = elf_sections(data)
    offset, _, _ = sections[section]
    index, value = int(index), int(value, 0)
    rela = section.startswith(".rela")
    if wide:
        at = offset + index * (24 if rela else 16)
        layout = {"offset": (0, "Q"), "sym": (8, "I"), "ssym": (12, "B"), "type3": (13, "B"),
                  "type2": (14, "B"), "type": (15, "B")}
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


def patch_link(path, section, target):
    data = bytearray(open(path, "rb").read())
    headers, order, wide = section_headers(data)
    sections, _, _ = elf_sections(data)
    names = list(sections)
    link_at = 0x28 if wide else 0x18
    struct.pack_into(order + "I", data, headers[names.index(section)] + link_at,
                     names.index(target))
    open(path, "wb").write(data)


def patch_header(path, section, field, value):
    data = bytearray(open(path, "rb").read())
    headers, order, wide = section_headers(data)
    names = list(elf_sections(data)[0])
    fields = ({"type": (0x04, "I"), "size": (0x20, "Q"), "link": (0x28, "I"), "info": (0x2c, "I"),
               "align": (0x30, "Q"), "entsize": (0x38, "Q")} if wide else
              {"type": (0x04, "I"), "size": (0x14, "I"), "link": (0x18, "I"), "info": (0x1c, "I"),
               "align": (0x20, "I"), "entsize": (0x24, "I")})
    at, kind = fields[field]
    struct.pack_into(order + kind, data, headers[names.index(section)] + at, int(value, 0))
    open(path, "wb").write(data)


def patch_symbol(path, name, symbol_type, new_name):
    data = bytearray(open(path, "rb").read())
    sections, order, wide = elf_sections(data)
    symbols_at, symbols_size, _ = sections[".symtab"]
    strings_at = sections[".strtab"][0]
    size, info_at = (24, 4) if wide else (16, 12)
    for index in range(symbols_size // size):
        at = symbols_at + index * size
        offset, = struct.unpack_from(order + "I", data, at)
        start = strings_at + offset
        end = data.index(b"\0", start)
        if data[start:end] != name.encode():
            continue
        assert len(new_name) <= len(name)
        data[start:end] = new_name.encode().ljust(len(name), b"\0")
        data[at + info_at] = data[at + info_at] & 0xf0 | int(symbol_type, 0)
        open(path, "wb").write(data)
        print(index)
        return
    sys.exit("no symbol " + name)


if __name__ == "__main__":
    {"reloc": patch_reloc, "link": patch_link, "header": patch_header,
     "symbol": patch_symbol}[sys.argv[1]](*sys.argv[2:])
