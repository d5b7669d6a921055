"""Builds archives byte by byte, in forms that our own archiver never writes."""


def member(name, data=b"", size=None):
    """A header and its padded contents; `size` lets the header lie."""
    size = len(data) if size is None else size
    header = f"{name:<16}{0:<12}{0:<6}{0:<6}{644:<8}{size:<10}`\n".encode()
    return header + data + b"\n" * (len(data) % 2)


def archive(path, *members, magic=b"!<arch>\n"):
    with open(path, "wb") as file:
        file.write(magic + b"".join(members))
