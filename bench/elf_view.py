"""Reads what the peer rows compare out of an ELF file: its sections, their bytes and its symbols.

Both classes and both byte orders; the files are the bench's own, so a malformed one may raise.
"""
import struct
from dataclasses import dataclass

SYMBOL_TABLE = 2
NO_BITS = 8
UNDEFINED = 0


@dataclass
class section:
    name: str
    kind: int
    flags: int
    address: int
    offset: int
    size: int
    link: int


@dataclass(frozen=True)
class symbol:
    name: str
    value: int
    size: int
    binding: int
    kind: int
    section: int


class elf_file:
    def __init__(self, data):
        self.data = data
        self.wide = data[4] == 2
        self.order = "<" if data[5] == 1 else ">"
        if self.wide:
            fields = self.unpack("HHIQQQIHHHHHH", 16)
        else:
            fields = self.unpack("HHIIIIIHHHHHH", 16)
        self.kind, self.machine, _, self.entry, self.program_headers, section_headers = fields[:6]
        self.flags = fields[6]
        count, names_index = fields[11], fields[12]
        layout = "IIQQQQIIQQ" if self.wide else "IIIIIIIIII"
        entry_size = struct.calcsize(self.order + layout)
        raw = [self.unpack(layout, section_headers + index * entry_size) for index in range(count)]
        self.sections = [section("", r[1], r[2], r[3], r[4], r[5], r[6]) for r in raw]
        names = self.sections[names_index] if count else None
        for record, entry in zip(raw, self.sections):
            entry.name = self.string(names, record[0])

    def unpack(self, layout, offset):
        return struct.unpack_from(self.order + layout, self.data, offset)

    def string(self, table, offset):
        start = table.offset + offset
        return self.data[start:self.data.index(b"\0", start)].decode()

    def contents(self, entry):
        return b"" if entry.kind == NO_BITS else self.data[entry.offset:entry.offset + entry.size]

    def section_named(self, name):
        return next((entry for entry in self.sections if entry.name == name), None)

    def symbols(self):
        table = next((entry for entry in self.sections if entry.kind == SYMBOL_TABLE), None)
        if table is None:
            return []
        names = self.sections[table.link]
        layout, size = ("IBBHQQ", 24) if self.wide else ("IIIBBH", 16)
        found = []
        for offset in range(table.offset + size, table.offset + table.size, size):
            fields = self.unpack(layout, offset)
            if self.wide:
                name, info, _, index, value, length = fields
            else:
                name, value, length, info, _, index = fields
            found.append(symbol(self.string(names, name), value, length, info >> 4, info & 15, index))
        return found

    def words_at(self, address, size):
        """The bytes of the allocated sections that cover [address, address + size)."""
        for entry in self.sections:
            if entry.kind != NO_BITS and entry.address <= address < entry.address + entry.size:
                start = entry.offset + address - entry.address
                return self.data[start:start + size]
        return b""


def read(path):
    with open(path, "rb") as file:
        return elf_file(file.read())
