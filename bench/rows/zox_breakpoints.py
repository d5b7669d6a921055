"""Breakpoints: setting thousands of them from a script, each at a function of its own."""
import harness
from harness import Job, row, run


def program(folder, count):
    lines = ["\t.text", "\t.set\tnoreorder", "\t.globl\t_start", "_start:", "\tbreak\t1023"]
    for i in range(count):
        lines += [f"\t.globl\tf{i}", f"\t.type\tf{i},@function", f"f{i}:", "\tjr\t$ra", "\tnop"]
    (folder / "p.s").write_text("\n".join(lines) + "\n")
    run(folder, "as", "-n32", "-o", "p.o", "p.s")
    script = harness.BUILD / "lib/yrc/mips64-kaldrunex/1.0.0/sim.lds"
    run(folder, "jov", "-T", script, "-o", "p", "p.o")
    (folder / "script").write_text("".join(f"break f{i}\n" for i in range(count)))


@row("zox: set breakpoints", unit="breakpoint", size=1_000)
def set_breakpoints(folder, size):
    program(folder, size)
    return Job(["zox", "-nx", "-batch", "-x", "script", "p"], units=size)
