"""The linker."""
import elf_view
import workload
from harness import Comparison, Job, Side, memory_for, peer_row, row, run
from rows.peers import defined_symbols, differing_bytes, differing_symbols


def link(folder, functions, shape, *options, own_sections=False):
    objects = workload.objects(folder, functions, own_sections, shape)
    return Job(["jov", *options, *objects, "-o", "program"],
               units=functions * workload.relocations(shape),
               memory_limit=memory_for(folder, objects, 5))


@row("jov: link", unit="relocation", goal=2000, size=10_000, shapes=workload.SHAPES)
def plain(folder, size, shape):
    return link(folder, size, shape)


@row("jov: a section a function, --gc-sections", unit="relocation", size=5000,
     shapes=workload.SHAPES)
def collected(folder, size, shape):
    return link(folder, size, shape, "--gc-sections", own_sections=True)


@row("jov: a section a function, sorted, with a map", unit="relocation", size=2000,
     shapes=workload.SHAPES)
def sorted_with_map(folder, size, shape):
    return link(folder, size, shape, "--sort-section=name", "-Map=map", "--cref",
                own_sections=True)


@row("jov: a section a function, -r", unit="relocation", size=2000, shapes=workload.SHAPES)
def orphans(folder, size, shape):
    return link(folder, size, shape, "-r", own_sections=True)


# Beside the peer, on the many small objects of a large project.

LLVM = "/usr/lib/llvm-14/bin"
LLD = f"{LLVM}/ld.lld"
# Both linkers are told where the text and the data go, so that their outputs can be compared.
PLACES = ["-Ttext=0x10000100", "-Tdata=0x14000000"]
LINKED_SECTIONS = (".text", ".data")


def same_program(folder, names):
    """None when our program and the peer's have the same text, data and symbols."""
    ours, peer = elf_view.read(folder / "ours"), elf_view.read(folder / "peer")
    for section in LINKED_SECTIONS:
        if difference := differing_bytes(ours, peer, section):
            return difference
    return differing_symbols(defined_symbols(ours), defined_symbols(peer), names)


def small_program_names(objects, shape="bench"):
    if shape == "wide":
        return workload.wide_program_names(objects)
    return {workload.name_of(index) for index in range(objects * workload.SMALL_FUNCTIONS)}


def objects_of_shape(folder, count, shape, stem):
    if shape == "wide":
        return workload.wide_objects(folder, count, stem=stem)
    return workload.small_objects(folder, count, stem=stem)


def small_link(folder, count, shape, measure="instructions", memory_goal=None):
    objects = objects_of_shape(folder, count, shape, "small")
    tenth = objects_of_shape(folder, count // 10, shape, "tenth")
    one = workload.assemble(folder, "one", workload.source(range(1), 1))
    native = measure == "native"
    peer = [LLD, *(["--threads=4"] if native else []), *PLACES]

    def check(folder):
        return same_program(folder, small_program_names(count, shape))

    return Comparison(
        Side("ours", ["jov", *PLACES, *objects, "-o", "ours"],
             ["jov", *PLACES, one, "-o", "ours.trivial"]),
        Side("peer", [*peer, *objects, "-o", "peer"], [*peer, one, "-o", "peer.trivial"]), check,
        tenth=Side("tenth", ["jov", *PLACES, *tenth, "-o", "tenth"],
                   ["jov", *PLACES, one, "-o", "tenth.trivial"]),
        measure=measure, processors=4 if native else 0, memory_goal=memory_goal)


# The second shape: three functions of 12 instructions and two tables an object, with long names,
# calls to two other objects and data words that point into three.
@peer_row("jov / ld.lld: link 5,000 objects of 4 functions in sections of their own", [LLD],
          goal=0.7, shapes=workload.SHAPES)
def many_objects(folder, shape):
    return small_link(folder, 5000, shape)


@peer_row("jov / ld.lld: 20,000 such objects, wall on 4 processors, peak memory", [LLD], goal=0.8,
          shapes=workload.SHAPES)
def very_many_objects(folder, shape):
    return small_link(folder, 20_000, shape, measure="native", memory_goal=0.9)


ARCHIVED_MEMBERS = 5000


@peer_row("jov / ld.lld: pull 2,500 members from an archive of 5,000", [LLD], goal=0.8,
          shapes=workload.SHAPES)
def archive_members(folder, shape):
    make = workload.small_objects if shape == "bench" else workload.wide_objects

    def archived(members, stem):
        # Each object refers to the second after it, so the first pulls every other member.
        objects = make(folder, members + 1, stride=2, stem=stem)
        run(folder, "pek", "rcs", f"{stem}.a", *objects[1:])
        return objects[0], f"{stem}.a"

    whole, tenth = archived(ARCHIVED_MEMBERS, "small"), archived(ARCHIVED_MEMBERS // 10, "tenth")
    one = workload.assemble(folder, "one", workload.source(range(1), 1))
    pulled = range(0, ARCHIVED_MEMBERS + 1, 2)

    def check(folder):
        if shape == "wide":
            names = {workload.wide_function_name(number, index)
                     for number in pulled for index in range(workload.WIDE_OBJECT_FUNCTIONS)}
        else:
            names = {workload.name_of(number * workload.SMALL_FUNCTIONS + index)
                     for number in pulled for index in range(workload.SMALL_FUNCTIONS)}
        return same_program(folder, names)

    def side(label, program, inputs):
        return Side(label, [program, *PLACES, *inputs, "-o", label],
                    [program, *PLACES, one, "-o", f"{label}.trivial"])

    return Comparison(side("ours", "jov", whole), side("peer", LLD, whole), check,
                      tenth=side("tenth", "jov", tenth))
