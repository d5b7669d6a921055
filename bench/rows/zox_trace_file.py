"""Trace files: walking through every frame of a saved trace run, one "tfind" after another."""
import struct

from harness import Job, row

GLOBAL_ADDRESS = 0xFFFFFFFF80010E90


def trace_file(path, frames):
    head = (b"\x7fTRACE0\nR 8\n"
            + b"status 0;tstop:0;tframes:%x;tfree:0\n" % frames
            + b"tp T1:ffffffff80010118:E:0:0\n\n")
    body = bytearray()
    for k in range(frames):
        block = b"M" + struct.pack("=QH", GLOBAL_ADDRESS, 4) + struct.pack(">i", k)
        body += struct.pack("=hi", 1, len(block)) + block
    path.write_bytes(head + bytes(body) + b"\0\0\0\0")


@row("zox: walk a trace file", unit="frame", size=1_000)
def walk_trace_file(folder, size):
    trace_file(folder / "run.tf", size)
    (folder / "script").write_text("target tfile run.tf\n" + "tfind\n" * size)
    return Job(["zox", "-nx", "-batch", "-x", "script"], units=size)
