"""The dumper, the symbol lister and the archiver."""
import workload
from harness import Job, memory_for, row


@row("kodrim -d", unit="instruction", goal=1500, size=2000)
def disassemble(folder, size):
    name = workload.one_object(folder, size)
    return Job(["kodrim", "-d", name], units=size * workload.INSTRUCTIONS,
               memory_limit=memory_for(folder, [name], 10))


@row("kodrim -dr, a section a function", unit="instruction", size=1000)
def disassemble_many_sections(folder, size):
    name = workload.assemble(folder, "all", workload.source(range(size), size, own_sections=True))
    return Job(["kodrim", "-dr", name], units=size * workload.INSTRUCTIONS)


@row("vyn", unit="symbol", goal=3000, size=2000)
def list_symbols(folder, size):
    return Job(["vyn", workload.one_object(folder, size)], units=size)


@row("pek rcs", unit="symbol", goal=3000, size=2000)
def make_archive(folder, size):
    return Job(["pek", "rcs", "library.a", *workload.objects(folder, size)], units=size)
