"""A small 32-bit big-endian MIPS core file: one note segment with a process status (signal,
process id, registers) and process information (program name, command line), and one loaded
segment.

    python3 -m elf_core PATH PID SIGNAL NAME ARGS [STATUS_SIZE [CLAIMED_SIZE]]

STATUS_SIZE gives the process status another size than its layout's 256 bytes; CLAIMED_SIZE makes
its note claim another size than it has.
"""

import struct
import sys

PT_LOAD, PT_NOTE = 1, 4
NT_PRSTATUS, NT_PRPSINFO = 1, 3


def note(kind, desc, claimed=None):
    name = b"CORE\0"
    padded = lambda data: data + b"\0" * (-len(data) % 4)
    size = len(desc) if claimed is None else claimed
    return struct.pack(">III", len(name), size, kind) + padded(name) + padded(desc)


def core(pid, signal, name, args, status_size=256, claimed=None):
    status = bytearray(max(status_size, 256))
    struct.pack_into(">h", status, 12, signal)
    struct.pack_into(">I", status, 24, pid)
    for register in range(45):
        struct.pack_into(">I", status, 72 + 4 * register, 0x1000 + register)
    info = bytearray(128)
    info[32:32 + len(name)] = name.encode()
    info[48:48 + len(args)] = args.encode()
    notes = note(NT_PRSTATUS, bytes(status[:status_size]), claimed) + note(NT_PRPSINFO, bytes(info))
    memory = bytes(range(16))

    headers_at, header_size = 52, 32
    notes_at = headers_at + 2 * header_size
    memory_at = notes_at + len(notes)
    elf = b"\x7fELF" + bytes([1, 2, 1]) + bytes(9)
    elf += struct.pack(">HHIIIIIHHHHHH", 4, 8, 1, 0, headers_at, 0, 0, 52, header_size, 2, 40, 0,
                       0)
    elf += struct.pack(">IIIIIIII", PT_NOTE, notes_at, 0, 0, len(notes), 0, 0, 4)
    elf += struct.pack(">IIIIIIII", PT_LOAD, memory_at, 0x400000, 0, len(memory), len(memory), 5,
                       4)
    return elf + notes + memory


if __name__ == "__main__":
    path, pid, signal, name, args, *sizes = sys.argv[1:]
    open(path, "wb").write(core(int(pid), int(signal), name, args, *map(int, sizes)))
