"""The linker."""
import workload
from harness import Job, memory_for, row


def link(folder, functions, *options, own_sections=False):
    objects = workload.objects(folder, functions, own_sections)
    return Job(["jov", *options, *objects, "-o", "program"],
               units=functions * workload.RELOCATIONS, memory_limit=memory_for(folder, objects, 5))


@row("jov: link", unit="relocation", goal=2000, size=10_000)
def plain(folder, size):
    return link(folder, size)


@row("jov: a section a function, --gc-sections", unit="relocation", size=5000)
def collected(folder, size):
    return link(folder, size, "--gc-sections", own_sections=True)


@row("jov: a section a function, sorted, with a map", unit="relocation", size=2000)
def sorted_with_map(folder, size):
    return link(folder, size, "--sort-section=name", "-Map=map", "--cref", own_sections=True)


@row("jov: a section a function, -r", unit="relocation", size=2000)
def orphans(folder, size):
    return link(folder, size, "-r", own_sections=True)
