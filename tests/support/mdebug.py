"""ECOFF debugging tables for tests: writes them into the ".mdebug" section that an object
reserves with `.space`, and prints the tables of a linked file.

    python3 -m mdebug put OBJECT FILE:PROC@OFFSET:LINE:LINEBYTES[,PROC...] ...
    python3 -m mdebug show FILE
    python3 -m mdebug locals FILE
    python3 -m mdebug damage OBJECT FIELD VALUE

A file spec names a source file and its procedures; LINEBYTES are the packed line numbers in
hexadecimal. A file spec that starts with "+" is a mergeable header file with no procedures.

Tables with symbols, types and externals are described with `Mdebug` (32-bit big-endian records)
and written into a linked program, which makes room for them in a section of another name that
the linker copies as it is, ".mdebuG": `Mdebug.size()` says how much room to make, and
`Mdebug.patch(program)` names the section ".mdebug" and writes the tables into it.
"""

import signal
import struct
import sys

ST_FILE, ST_PROC, ST_GLOBAL = 11, 6, 1
SC_TEXT, SC_INFO = 1, 11
INDEX_NIL = 0xfffff
FIELDS = ["ilineMax", "cbLine", "cbLineOffset", "idnMax", "cbDnOffset", "ipdMax", "cbPdOffset",
          "isymMax", "cbSymOffset", "ioptMax", "cbOptOffset", "iauxMax", "cbAuxOffset", "issMax",
          "cbSsOffset", "issExtMax", "cbSsExtOffset", "ifdMax", "cbFdOffset", "crfd",
          "cbRfdOffset", "iextMax", "cbExtOffset"]


def section_headers(data):
    """Where each section header of an ELF file lies, its byte order and its class."""
    order = ">" if data[5] == 2 else "<"
    wide = data[4] == 2
    if wide:
        shoff, = struct.unpack_from(order + "Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from(order + "HHH", data, 0x3a)
    else:
        shoff, = struct.unpack_from(order + "I", data, 0x20)
        shentsize, shnum, shstrndx = struct.unpack_from(order + "HHH", data, 0x2e)
    headers = [shoff + i * shentsize for i in range(shnum)]
    return headers, order, wide


def elf_sections(data):
    """Name -> (offset, size, address) of an ELF file's sections, its byte order and its class."""
    headers, order, wide = section_headers(data)
    shstrndx, = struct.unpack_from(order + "H", data, 0x3e if wide else 0x32)

    def header(i):
        if wide:
            name, _, _, addr, off, size = struct.unpack_from(order + "IIQQQQ", data, headers[i])
        else:
            name, _, _, addr, off, size = struct.unpack_from(order + "IIIIII", data, headers[i])
        return name, addr, off, size

    names_at = header(shstrndx)[2]
    sections = {}
    for i in range(len(headers)):
        name, addr, off, size = header(i)
        end = data.index(b"\0", names_at + name)
        sections[data[names_at + name:end].decode()] = (off, size, addr)
    return sections, order, wide


def symbol_bits(order, st, sc, index):
    if order == ">":
        return struct.pack(">I", st << 26 | sc << 21 | index)
    return struct.pack("<I", st | sc << 6 | index << 12)


def parse_file(spec):
    merge = spec.startswith("+")
    name, _, rest = spec.lstrip("+").partition(":")
    procs = []
    for proc in filter(None, rest.split(",")):
        proc_name, line, lines = (proc.split(":") + ["", ""])[:3]
        proc_name, _, offset = proc_name.partition("@")
        procs.append((proc_name, int(offset or "0", 0), int(line or "0"),
                      bytes.fromhex(lines)))
    return {"name": name, "merge": merge, "procs": procs}


def build(files, position, order):
    """The section's bytes for `files`, starting at file position `position`."""
    lines, pdrs, syms, ss, fdrs, exts, ssext = b"", b"", b"", b"", b"", b"", b""
    isym = ipd = iline = iext = 0
    for ifd, f in enumerate(files):
        strings = b""

        def add_string(text):
            nonlocal strings
            at = len(strings)
            strings += text.encode() + b"\0"
            return at

        rss = add_string(f["name"])
        file_syms = [(rss, 0, ST_FILE, SC_TEXT, 0)]
        file_lines = b""
        first_pdr = ipd
        cline = 0
        for proc_name, offset, line, packed in f["procs"]:
            sym_index = len(file_syms)
            file_syms.append((add_string(proc_name), offset, ST_PROC, SC_TEXT, 0))
            # Procedure addresses count from the file's first one.
            pdrs += struct.pack(order + "iIIIiiIiihhiii", offset - f["procs"][0][1], sym_index,
                                cline, 0, 0, 0, 0, 0, 0, 29, 31, line, line + 10,
                                len(file_lines))
            file_lines += packed
            cline += len(packed)
            ext_name = len(ssext)
            ssext += proc_name.encode() + b"\0"
            exts += struct.pack(order + "BBh", 0, 0, ifd)
            exts += struct.pack(order + "Ii", ext_name, offset) + symbol_bits(
                order, ST_PROC, SC_TEXT, INDEX_NIL)
            iext += 1
            ipd += 1
        sym_bytes = b"".join(
            struct.pack(order + "Ii", iss, value) + symbol_bits(order, st, sc, index)
            for iss, value, st, sc, index in file_syms)
        flags = (0x04 if order == ">" else 0x20) if f["merge"] else 0
        adr = f["procs"][0][1] if f["procs"] else 0
        fdrs += struct.pack(order + "IIIIIIIIIIHHIIIIBBBBii", adr, rss, len(ss), len(strings),
                            isym, len(file_syms), iline, cline, 0, 0, first_pdr,
                            len(f["procs"]), 0, 0, 0, 0, flags, 0, 0, 0, len(lines),
                            len(file_lines))
        syms += sym_bytes
        ss += strings
        isym += len(file_syms)
        iline += cline
        lines += file_lines

    def pad(table):
        return table + b"\0" * (-len(table) % 4)

    tables = [("line", pad(lines), iline, len(pad(lines))), ("dn", b"", 0, 0),
              ("pd", pdrs, ipd, None), ("sym", syms, isym, None), ("opt", b"", 0, 0),
              ("aux", b"", 0, 0), ("ss", pad(ss), len(pad(ss)), None),
              ("ssext", pad(ssext), len(pad(ssext)), None), ("fd", fdrs, len(files), None),
              ("rfd", b"", 0, 0), ("ext", exts, iext, None)]
    at = position + 96
    values = {}
    body = b""
    for name, table, count, _ in tables:
        values[name] = (count, at if table else 0)
        body += table
        at += len(table)
    header = struct.pack(order + "hh", 0x7009, 0)
    counts = [values["line"][0], len(pad(lines)), values["line"][1], 0, 0, ipd,
              values["pd"][1], isym, values["sym"][1], 0, 0, 0, 0, len(pad(ss)),
              values["ss"][1], len(pad(ssext)), values["ssext"][1], len(files),
              values["fd"][1], 0, 0, iext, values["ext"][1]]
    return header + struct.pack(order + "23i", *counts) + body


def put(path, *specs):
    data = bytearray(open(path, "rb").read())
    sections, order, _ = elf_sections(data)
    offset, size, _ = sections[".mdebug"]
    contents = build([parse_file(spec) for spec in specs], offset, order)
    if len(contents) > size:
        sys.exit(f"mdebug: {len(contents)} bytes do not fit in {size}")
    data[offset:offset + size] = contents.ljust(size, b"\0")
    open(path, "wb").write(data)


def show(path):
    """Prints the tables of a 32-bit ".mdebug", checking that each lies where the header says."""
    data = open(path, "rb").read()
    sections, order, _ = elf_sections(data)
    offset, size, _ = sections[".mdebug"]
    magic, vstamp, *counts = struct.unpack_from(order + "hh23i", data, offset)
    hdr = dict(zip(FIELDS, counts))
    print(f"magic {magic:#x} files {hdr['ifdMax']} procedures {hdr['ipdMax']} "
          f"symbols {hdr['isymMax']} externals {hdr['iextMax']} lines {hdr['cbLine']} "
          f"strings {hdr['issMax']} relative files {hdr['crfd']}")

    def string(table_at, at):
        end = data.index(b"\0", table_at + at)
        return data[table_at + at:end].decode()

    for i in range(hdr["ifdMax"]):
        f = struct.unpack_from(order + "IIIIIIIIIIHHIIIIBBBBii", data, hdr["cbFdOffset"] + 72 * i)
        adr, rss, iss_base, cb_ss, isym_base, csym = f[:6]
        ipd_first, cpd, rfd_base, crfd = f[10], f[11], f[14], f[15]
        name = string(hdr["cbSsOffset"], iss_base + rss)
        print(f"file {i} {name} adr {adr:#x} symbols {isym_base}+{csym} "
              f"procedures {ipd_first}+{cpd} strings {iss_base}+{cb_ss} rfd {rfd_base}+{crfd}")
        for p in range(ipd_first, ipd_first + cpd):
            pdr = struct.unpack_from(order + "iIIIiiIiihhiii", data, hdr["cbPdOffset"] + 52 * p)
            sym_at = hdr["cbSymOffset"] + 12 * (isym_base + pdr[1])
            sym_iss, sym_value = struct.unpack_from(order + "Ii", data, sym_at)
            print(f"  procedure {string(hdr['cbSsOffset'], iss_base + sym_iss)} "
                  f"adr {pdr[0]:#x} symbol value {sym_value:#x} line {pdr[11]}")
    rfds = struct.unpack_from(order + f"{hdr['crfd']}I", data, hdr["cbRfdOffset"])
    print("relative files", *rfds)
    for i in range(hdr["iextMax"]):
        at = hdr["cbExtOffset"] + 16 * i
        flags, _, ifd, iss, value, bits = struct.unpack_from(order + "BBhIiI", data, at)
        st, sc = (bits >> 26, bits >> 21 & 0x1f) if order == ">" else (bits & 0x3f, bits >> 6 & 0x1f)
        print(f"external {string(hdr['cbSsExtOffset'], iss)} file {ifd} value {value:#x} "
              f"st {st} sc {sc}")
    end = hdr["cbExtOffset"] + 16 * hdr["iextMax"] if hdr["iextMax"] else None
    if end is not None and end != offset + size:
        print(f"size {size} but the tables end at {end - offset}")


def local_tables(path):
    """Prints the packed line numbers, and each file's local symbols and auxiliary entries."""
    data = open(path, "rb").read()
    sections, order, _ = elf_sections(data)
    offset = sections[".mdebug"][0]
    hdr = dict(zip(FIELDS, struct.unpack_from(order + "23i", data, offset + 4)))
    lines = data[hdr["cbLineOffset"]:hdr["cbLineOffset"] + hdr["cbLine"]]
    print("lines", lines.hex(" "))
    for i in range(hdr["ifdMax"]):
        f = struct.unpack_from(order + "IIIIIIIIIIHHIIIIBBBBii", data, hdr["cbFdOffset"] + 72 * i)
        iss_base, isym_base, csym, iline_base, cline = f[2], f[4], f[5], f[6], f[7]
        iaux_base, caux = f[12], f[13]
        print(f"file {i} lines {iline_base}+{cline}")
        for n in range(csym):
            iss, value, bits = struct.unpack_from(order + "IiI", data,
                                                  hdr["cbSymOffset"] + 12 * (isym_base + n))
            if order == ">":
                st, sc, index = bits >> 26, bits >> 21 & 0x1f, bits & 0xfffff
            else:
                st, sc, index = bits & 0x3f, bits >> 6 & 0x1f, bits >> 12
            end = data.index(b"\0", hdr["cbSsOffset"] + iss_base + iss)
            name = data[hdr["cbSsOffset"] + iss_base + iss:end].decode()
            print(f"  {n} {name or '-'} st {st} sc {sc} index {index:#x} value {value:#x}")
        aux = struct.unpack_from(order + f"{caux}I", data, hdr["cbAuxOffset"] + 4 * iaux_base)
        print("  aux", *(f"{word:08x}" for word in aux))


def damage(path, field, value):
    """Sets one field of the symbolic header, or of the first file descriptor ("fdr.NAME")."""
    data = bytearray(open(path, "rb").read())
    sections, order, _ = elf_sections(data)
    offset = sections[".mdebug"][0]
    if field.startswith("fdr."):
        fdr_fields = ["adr", "rss", "issBase", "cbSs", "isymBase", "csym", "ilineBase", "cline",
                      "ioptBase", "copt", "ipdFirst+cpd", "iauxBase", "caux", "rfdBase", "crfd"]
        fd_offset = struct.unpack_from(order + "i", data, offset + 4 + 4 * FIELDS.index("cbFdOffset"))[0]
        struct.pack_into(order + "I", data, fd_offset + 4 * fdr_fields.index(field[4:]), int(value, 0))
    else:
        struct.pack_into(order + "I", data, offset + 4 + 4 * FIELDS.index(field), int(value, 0))
    open(path, "wb").write(data)


# Tables described symbol by symbol.

ST = dict(Nil=0, Global=1, Static=2, Param=3, Local=4, Label=5, Proc=6, Block=7, End=8, Member=9,
          Typedef=10, File=11, StaticProc=14, Constant=15, Struct=26, Union=27, Enum=28)
SC = dict(Nil=0, Text=1, Data=2, Bss=3, Register=4, Abs=5, Undefined=6, Info=11, Common=17)
BT = dict(Nil=0, Char=2, UChar=3, Short=4, Int=6, UInt=7, Long=8, Float=10, Double=11, Struct=12,
          Union=13, Enum=14, Typedef=15, Void=26)
TQ = dict(Ptr=1, Proc=2, Array=3)
HEADER, FDR, PDR, SYMR, EXTR = 96, 72, 52, 12, 16


def symbol_word(st, sc, index):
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
        self.symbols.append((self.string(name), value & 0xffffffff, symbol_word(st, sc, index)))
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
        self.externals.append((ifd, at, value & 0xffffffff, symbol_word(st, sc, index)))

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

    def patch(self, path, room=".mdebuG"):
        """Writes the section over the room that the program made for it, and names it."""
        data = bytearray(open(path, "rb").read())
        sections, order, _ = elf_sections(data)
        if room not in sections:
            raise SystemExit("no room for .mdebug in " + path)
        offset, size, _ = sections[room]
        contents = self.section(offset)
        assert len(contents) == size, (len(contents), size)
        data[offset:offset + size] = contents
        shoff, = struct.unpack_from(order + "I", data, 0x20)
        shentsize, _, shstrndx = struct.unpack_from(order + "HHH", data, 0x2e)
        names_at, = struct.unpack_from(order + "I", data, shoff + shstrndx * shentsize + 16)
        at = data.index(room.encode() + b"\0", names_at)
        data[at:at + len(room)] = b".mdebug"
        open(path, "wb").write(data)


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # a reader that stops early, like head, ends us quietly
    {"put": put, "show": show, "locals": local_tables, "damage": damage}[sys.argv[1]](*sys.argv[2:])
