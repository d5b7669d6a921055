"""The remote protocol: memory read through the stub on a socket pair, in packets as large as the
stub allows, and written back with binary packets."""
import harness
from harness import Job, row, run

PROGRAM = """\
	.text
	.globl	_start
_start:
	move	$a0,$zero
	break	1023
"""


def program(folder):
    (folder / "p.s").write_text(PROGRAM)
    run(folder, "as", "-n32", "-o", "p.o", "p.s")
    script = harness.BUILD / "lib/yrc/mips64-kaldrunex/1.0.0/sim.lds"
    run(folder, "jov", "-T", script, "-o", "p", "p.o")


@row("zox: memory read and written through a stub", unit="KiB", size=256)
def stub_memory(folder, size):
    program(folder)
    end = 0x80100000 + size * 1024
    return Job(["zox", "-nx", "-batch", "-ex", "file p", "-ex", "target remote | stub p",
                "-ex", "dump binary memory m.bin 0x80100000 %#x" % end,
                "-ex", "restore m.bin binary 0x80100000"], units=size)
