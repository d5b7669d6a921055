"""The dumper, the symbol lister and the archiver."""
import workload
from harness import Job, memory_for, row


@row("kodrim -d", unit="instruction", goal=1500, size=2000, shapes=workload.SHAPES)
def disassemble(folder, size, shape):
    name = workload.one_object(folder, size, shape)
    return Job(["kodrim", "-d", name], units=size * workload.INSTRUCTIONS,
               memory_limit=memory_for(folder, [name], 10))


@row("kodrim -dr, a section a function", unit="instruction", size=1000, shapes=workload.SHAPES)
def disassemble_many_sections(folder, size, shape):
    name = workload.assemble(folder, "all", workload.source(range(size), size, own_sections=True,
                                                            shape=shape))
    return Job(["kodrim", "-dr", name], units=size * workload.INSTRUCTIONS)


@row("vyn", unit="symbol", goal=3000, size=2000, shapes=workload.SHAPES)
def list_symbols(folder, size, shape):
    return Job(["vyn", workload.one_object(folder, size, shape)],
               units=size * workload.symbols(shape))


@row("pek rcs", unit="symbol", goal=3000, size=2000, shapes=workload.SHAPES)
def make_archive(folder, size, shape):
    return Job(["pek", "rcs", "library.a", *workload.objects(folder, size, shape=shape)],
               units=size * workload.symbols(shape))
