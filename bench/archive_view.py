"""Reads an archive's members and its symbol index, in the common form with a `//` table of long
names and a `/` index of big-endian 32-bit offsets.  The archives are the bench's own."""
import struct

MAGIC = b"!<arch>\n"
HEADER_SIZE = 60


def read(path):
    """The members as (name, contents), and the index as a list of (symbol, member name)."""
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(MAGIC):
        raise ValueError(f"{path}: not an archive")
    members, index_at, long_names, offset = [], {}, b"", len(MAGIC)
    raw_index = b""
    while offset + HEADER_SIZE <= len(data):
        header = data[offset:offset + HEADER_SIZE]
        name, size = header[:16].decode().rstrip(), int(header[48:58])
        body = data[offset + HEADER_SIZE:offset + HEADER_SIZE + size]
        if name == "/":
            raw_index = body
        elif name == "//":
            long_names = body
        else:
            if name.startswith("/"):
                start = int(name[1:])
                name = long_names[start:long_names.index(b"/\n", start)].decode()
            index_at[offset] = name.rstrip("/")
            members.append((name.rstrip("/"), body))
        offset += HEADER_SIZE + size + size % 2
    return members, symbol_index(raw_index, index_at)


def symbol_index(raw, member_at):
    if not raw:
        return []
    count = struct.unpack_from(">I", raw)[0]
    offsets = struct.unpack_from(f">{count}I", raw, 4)
    names = raw[4 + 4 * count:].split(b"\0")[:count]
    return [(name.decode(), member_at.get(at, "?")) for name, at in zip(names, offsets)]


def difference(folder, objects):
    """Why `ours.a` and `peer.a` in the folder are not both the archive of the objects, or None."""
    ours, peer = read(folder / "ours.a"), read(folder / "peer.a")
    if [name for name, _ in ours[0]] != objects:
        return "our members are not the objects, in order"
    if ours[0] != peer[0]:
        return "the members differ"
    return None if ours[1] == peer[1] else "the symbol indexes differ"
