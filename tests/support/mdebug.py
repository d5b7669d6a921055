"""ECOFF debugging tables for tests: writes them into the ".mdebug" section that an object
reserves with `.space`, and prints the tables of a linked file.

    python3 -m mdebug put OBJECT FILE:PROC@OFFSET:LINE:LINEBYTES[,PROC...] ...
    python3 -m mdebug show FILE
    python3 -m mdebug damage OBJECT FIELD VALUE

A file spec names a source file and its procedures; LINEBYTES are the packed line numbers in
hexadecimal. A file spec that starts with "+" is a mergeable header file with no procedures.
"""

import struct
import sys

ST_FILE, ST_PROC, ST_GLOBAL = 11, 6, 1
SC_TEXT, SC_INFO = 1, 11
INDEX_NIL = 0xfffff
FIELDS = ["ilineMax", "cbLine", "cbLineOffset", "idnMax", "cbDnOffset", "ipdMax", "cbPdOffset",
          "isymMax", "cbSymOffset", "ioptMax", "cbOptOffset", "iauxMax", "cbAuxOffset", "issMax",
          "cbSsOffset", "issExtMax", "cbSsExtOffset", "ifdMax", "cbFdOffset", "crfd",
          "cbRfdOffset", "iextMax", "cbExtOffset"]


def elf_sections(data):
    """Name -> (offset, size, address) of a 32-bit ELF file's sections, and its byte order."""
    order = ">" if data[5] == 2 else "<"
    wide = data[4] == 2
    if wide:
        shoff, = struct.unpack_from(order + "Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from(order + "HHH", data, 0x3a)
    else:
        shoff, = struct.unpack_from(order + "I", data, 0x20)
        shentsize, shnum, shstrndx = struct.unpack_from(order + "HHH", data, 0x2e)

    def header(i):
        at = shoff + i * shentsize
        if wide:
            name, _, _, addr, off, size = struct.unpack_from(order + "IIQQQQ", data, at)
        else:
            name, _, _, addr, off, size = struct.unpack_from(order + "IIIIII", data, at)
        return name, addr, off, size

    names_at = header(shstrndx)[2]
    sections = {}
    for i in range(shnum):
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


def damage(path, field, value):
    """Sets one field of the symbolic header, or of the first file descriptor ("fdr.NAME")."""
    data = bytearray(open(path, "rb").read())
    sections, order, _ = elf_sections(data)
    offset = sections[".mdebug"][0]
    if field.startswith("fdr."):
        fdr_fields = ["adr", "rss", "issBase", "cbSs", "isymBase", "csym", "ilineBase", "cline",
                      "ioptBase", "copt"]
        fd_offset = struct.unpack_from(order + "i", data, offset + 4 + 4 * FIELDS.index("cbFdOffset"))[0]
        struct.pack_into(order + "I", data, fd_offset + 4 * fdr_fields.index(field[4:]), int(value, 0))
    else:
        struct.pack_into(order + "I", data, offset + 4 + 4 * FIELDS.index(field), int(value, 0))
    open(path, "wb").write(data)


if __name__ == "__main__":
    {"put": put, "show": show, "damage": damage}[sys.argv[1]](*sys.argv[2:])
