"""Writes a small MIPS object whose one relocation table holds the records asked for, in any ABI,
byte order and record layout, for tests of what the readers of relocations make of each type.

    python3 -m mips_relocs OUTPUT ABI [el] [rel|rela] [dynamic] [section=NAME] RECORD...

ABI is o32, n32 or n64; the layout is o32's REL and the new ABIs' RELA unless named. A RECORD is
a type number, or for n64 up to three joined by "/" with "@SSYM" after them for the special
symbol (7/24/6@2). Record i is at offset 8 * i of SECTION (".text" by default, 8 bytes for each
record) against the undefined symbol "u", with addend i. "dynamic" makes a shared object whose
table is a dynamic one against ".dynsym".
"""

import struct
import sys

SHT_PROGBITS, SHT_SYMTAB, SHT_STRTAB, SHT_RELA, SHT_REL, SHT_DYNSYM = 1, 2, 3, 4, 9, 11
ET_REL, ET_DYN = 1, 3
EM_MIPS = 8
FLAGS = {"o32": 0x00001000, "n32": 0x00000020 | 0x40000000, "n64": 0x60000000}


class Strings:
    def __init__(self):
        self.data = b"\0"

    def add(self, name):
        if not name:
            return 0
        at = len(self.data)
        self.data += name.encode() + b"\0"
        return at


def records(specs, order, wide, rela):
    out = b""
    for i, spec in enumerate(specs):
        types, _, ssym = spec.partition("@")
        types = [int(t, 0) for t in types.split("/")] + [0, 0]
        symbol, offset, addend = 2, 8 * i, i
        if wide:
            out += struct.pack(order + "QIBBBB", offset, symbol, int(ssym or "0", 0), types[2],
                               types[1], types[0])
        else:
            out += struct.pack(order + "II", offset, symbol << 8 | types[0])
        if rela:
            out += struct.pack(order + ("q" if wide else "i"), addend)
    return out


def build(abi, big, rela, dynamic, target, specs):
    wide = abi == "n64"
    order = ">" if big else "<"
    names, strings = Strings(), Strings()
    contents = bytes(8 * max(len(specs), 1))
    symbol = "Q" if wide else "I"

    def sym(name, value, shndx, info):
        if wide:
            return struct.pack(order + "IBBHQQ", strings.add(name), info, 0, shndx, value, 0)
        return struct.pack(order + "IIIBBH", strings.add(name), value, 0, info, 0, shndx)

    # Null, the target section's symbol, then the undefined global "u".
    symbols = sym("", 0, 0, 0) + sym("", 0, 1, 3) + sym("u", 0, 0, 0x10)
    sym_size = 24 if wide else 16
    rel_size = (24 if rela else 16) if wide else (12 if rela else 8)
    table = records(specs, order, wide, rela)
    prefix = ".rela" if rela else ".rel"
    sections = [
        # name, type, flags, link, info, entsize, data, address
        (target, SHT_PROGBITS, 6 if target == ".text" else 0, 0, 0, 0, contents),
        (".dynsym" if dynamic else ".symtab", SHT_DYNSYM if dynamic else SHT_SYMTAB, 2 * dynamic,
         3, 2, sym_size, symbols),
        (".dynstr" if dynamic else ".strtab", SHT_STRTAB, 2 * dynamic, 0, 0, 0, None),
        (prefix + (".dyn" if dynamic else target), SHT_RELA if rela else SHT_REL,
         2 * dynamic, 2, 0 if dynamic else 1, rel_size, table),
        (".shstrtab", SHT_STRTAB, 0, 0, 0, 0, None),
    ]
    header_size = 64 if wide else 52
    shdr_size = 64 if wide else 40
    name_offsets = [names.add(s[0]) for s in sections]
    blobs = []
    for s in sections:
        if s[0] in (".strtab", ".dynstr"):
            blobs.append(strings.data)
        elif s[0] == ".shstrtab":
            blobs.append(names.data)
        else:
            blobs.append(s[6])
    body = b""
    offsets = []
    for blob in blobs:
        body += bytes(-(header_size + len(body)) % 8)
        offsets.append(header_size + len(body))
        body += blob
    body += bytes(-(header_size + len(body)) % 8)
    shoff = header_size + len(body)

    ident = b"\x7fELF" + bytes([2 if wide else 1, 2 if big else 1, 1]) + bytes(9)
    head = ident + struct.pack(order + "HHI", ET_DYN if dynamic else ET_REL, EM_MIPS, 1)
    head += struct.pack(order + symbol * 3, 0, 0, shoff)
    head += struct.pack(order + "IHHHHHH", FLAGS[abi], header_size, 0, 0, shdr_size,
                        len(sections) + 1, len(sections))
    shdrs = bytes(shdr_size)
    for (name, kind, flags, link, info, entsize, _), at, blob, name_at in zip(
            sections, offsets, blobs, name_offsets):
        shdrs += struct.pack(order + "II" + symbol * 4 + "II" + symbol * 2, name_at, kind, flags,
                             0, at, len(blob), link, info, 8 if wide else 4, entsize)
    return head + body + shdrs


def main(output, abi, *words):
    big, rela, dynamic, target = True, abi != "o32", False, ".text"
    specs = []
    for word in words:
        if word == "el":
            big = False
        elif word in ("rel", "rela"):
            rela = word == "rela"
        elif word == "dynamic":
            dynamic = True
        elif word.startswith("section="):
            target = word.partition("=")[2]
        else:
            specs.append(word)
    open(output, "wb").write(build(abi, big, rela, dynamic, target, specs))


if __name__ == "__main__":
    main(*sys.argv[1:])
