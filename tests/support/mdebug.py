"""Writes ECOFF symbolic debugging information (a ".mdebug" section, 32-bit big-endian records)
into a program linked with room for it.

Neither the assembler nor the linker writes such information, so a test describes the tables
here and makes room for them in a section of another name that the linker copies as it is,
".mdebuG": `Mdebug.size()` says how much room to make, and `Mdebug.patch(program)` names the
section ".mdebug" and writes the tables into it, with the header giving the positions of the
tables in the file.

    m = Mdebug()
    f = m.file("m.c")
    f.sym("m.c", ST["File"], SC["Text"], 0, 3)
    ...
    m.patch("m.o")
"""
import struct

ST = dict(Nil=0, Global=1, Static=2, Param=3, Local=4, Label=5, Proc=6, Block=7, End=8, Member=9,
          Typedef=10, File=11, StaticProc=14, Constant=15, Struct=26, Union=27, Enum=28)
SC = dict(Nil=0, Text=1, Data=2, Bss=3, Register=4, Abs=5, Undefined=6, Info=11, Common=17)
BT = dict(Nil=0, Char=2, UChar=3, Short=4, Int=6, UInt=7, Long=8, Float=10, Double=11, Struct=12,
          Union=13, Enum=14, Typedef=15, Void=26)
TQ = dict(Ptr=1, Proc=2, Array=3)
INDEX_NIL = 0xfffff
HEADER, FDR, PDR, SYMR, EXTR = 96, 72, 52, 12, 16


def symbol_bits(st, sc, index):
    return st << 26 | sc << 21 | index & 0xfffff


class File:
    def __init__(self, name):
        self.name = name
        self.strings = b"\0"
        self.symbols = []
        self.aux = []
        self.procedures = []
        self.lines = b""
        self.line_count = 0
        self.address = 0
        self.rss = self.string(name)

    def string(self, text):
        if not text:
            return 0
        at = len(self.strings)
        self.strings += text.encode() + b"\0"
        return at

    def sym(self, name, st, sc, value, index):
        """Adds a local symbol; gives its index."""
        self.symbols.append((self.string(name), value & 0xffffffff, symbol_bits(st, sc, index)))
        return len(self.symbols) - 1

    def tir(self, bt, *qualifiers):
        """Adds a type information record (qualifiers tq0, tq1, ...); gives its index."""
        word = bt << 24
        for position, qualifier in zip((12, 8, 4, 0, 20, 16), qualifiers):
            word |= qualifier << position
        return self.word(word)

    def word(self, value):
        self.aux.append(value & 0xffffffff)
        return len(self.aux) - 1

    def rndx(self, rfd, index):
        return self.word(rfd << 20 | index & 0xfffff)

    def procedure(self, address, isym, low, high, line_bytes, line_count):
        """A procedure descriptor with its packed line numbers."""
        self.procedures.append((address, isym, low, high, len(self.lines)))
        self.lines += bytes(line_bytes)
        self.line_count += line_count


class Mdebug:
    def __init__(self):
        self.files = []
        self.externals = []
        self.external_strings = b""

    def file(self, name):
        self.files.append(File(name))
        return self.files[-1]

    def external(self, name, st, sc, value, index, ifd):
        at = len(self.external_strings)
        self.external_strings += name.encode() + b"\0"
        self.externals.append((ifd, at, value & 0xffffffff, symbol_bits(st, sc, index)))

    def section(self, base):
        """The section's bytes, for a section at file position `base`."""
        tables = {}
        body = b""

        def table(key, data, count):
            nonlocal body
            tables[key] = (count, base + HEADER + len(body) if count else 0)
            body += data + bytes(-len(data) % 4)

        lines = b"".join(f.lines for f in self.files)
        table("line", lines, len(lines))
        pdrs = b""
        for f in self.files:
            for address, isym, low, high, offset in f.procedures:
                pdrs += struct.pack(">9I2h3i", address & 0xffffffff, isym, 0, 0, 0, 0, 0, 0, 0, 29, 31, low,
                                    high, offset)
        table("pd", pdrs, len(pdrs) // PDR)
        symbols = b"".join(struct.pack(">3I", *s) for f in self.files for s in f.symbols)
        table("sym", symbols, len(symbols) // SYMR)
        aux = b"".join(struct.pack(">I", a) for f in self.files for a in f.aux)
        table("aux", aux, len(aux) // 4)
        strings = b"".join(f.strings for f in self.files)
        table("ss", strings, len(strings))
        table("ssext", self.external_strings, len(self.external_strings))
        fdrs = b""
        iss = isym = iaux = ipd = line = 0
        for f in self.files:
            fdrs += struct.pack(">10I2H4I2B2x2i", f.address & 0xffffffff, f.rss, iss, len(f.strings), isym,
                                len(f.symbols), 0, f.line_count, 0, 0, ipd, len(f.procedures),
                                iaux, len(f.aux), 0, 0, 0x01, 0, line, len(f.lines))
            iss += len(f.strings)
            isym += len(f.symbols)
            iaux += len(f.aux)
            ipd += len(f.procedures)
            line += len(f.lines)
        table("fd", fdrs, len(self.files))
        externals = b"".join(struct.pack(">BBh3I", 0, 0, ifd, iss, value, bits)
                             for ifd, iss, value, bits in self.externals)
        table("ext", externals, len(self.externals))

        count = lambda key: tables[key][0]
        at = lambda key: tables[key][1]
        header = struct.pack(">hh23i", 0x7009, 0, count("line") and sum(f.line_count for f in self.files),
                             count("line"), at("line"), 0, 0, count("pd"), at("pd"), count("sym"),
                             at("sym"), 0, 0, count("aux"), at("aux"), count("ss"), at("ss"),
                             count("ssext"), at("ssext"), count("fd"), at("fd"), 0, 0, count("ext"),
                             at("ext"))
        return header + body

    def size(self):
        return len(self.section(0))

    def patch(self, path, room=b".mdebuG"):
        """Writes the section over the room that the program made for it."""
        data = bytearray(open(path, "rb").read())
        shoff, = struct.unpack_from(">I", data, 32)
        shentsize, shnum, shstrndx = struct.unpack_from(">3H", data, 46)
        names_at = struct.unpack_from(">I", data, shoff + shstrndx * shentsize + 16)[0]
        for i in range(shnum):
            name, _, _, _, offset, size = struct.unpack_from(">6I", data, shoff + i * shentsize)
            if data[names_at + name:].split(b"\0")[0] == room:
                contents = self.section(offset)
                assert len(contents) == size, (len(contents), size)
                data[offset:offset + size] = contents
                data[names_at + name:names_at + name + len(room)] = b".mdebug"
                open(path, "wb").write(data)
                return
        raise SystemExit("no room for .mdebug in " + path)
