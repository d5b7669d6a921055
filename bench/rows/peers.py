"""Our programs beside their peers, on the same workloads."""
import concurrent.futures
import re

import archive_view
import elf_view
import workload
from harness import Comparison, Side, peer_row, run

LLVM = "/usr/lib/llvm-14/bin"
N32_TRIPLE = "-triple=mips64-linux-gnuabin32"


def text_of(path):
    return path.read_text()


@peer_row("as / llvm-mc: assemble 40,000 lines of n32", [f"{LLVM}/llvm-mc"], goal=0.2,
          shapes=workload.SHAPES)
def assemble(folder, shape):
    functions = 40_000 // workload.LINES
    (folder / "all.s").write_text(workload.source(range(functions), functions, shape=shape))
    (folder / "one.s").write_text(workload.source(range(1), 1))

    def check(folder):
        ours, peer = elf_view.read(folder / "ours.o"), elf_view.read(folder / "peer.o")
        return (differing_bytes(ours, peer, ".text")
                or differing_symbols(defined_symbols(ours), defined_symbols(peer)))

    peer = [f"{LLVM}/llvm-mc", N32_TRIPLE, "-filetype=obj"]
    return Comparison(Side("ours", ["as", "-n32", "all.s", "-o", "ours.o"],
                           ["as", "-n32", "one.s", "-o", "ours.trivial.o"]),
                      Side("peer", [*peer, "all.s", "-o", "peer.o"],
                           [*peer, "one.s", "-o", "peer.trivial.o"]),
                      check)


def defined_symbols(elf):
    return {entry.name: (entry.value, entry.binding) for entry in elf.symbols()
            if entry.name and entry.section != elf_view.UNDEFINED}


def differing_bytes(ours, peer, name):
    mine, theirs = ours.section_named(name), peer.section_named(name)
    if not mine or not theirs:
        return f"no {name}"
    if mine.address != theirs.address or ours.contents(mine) != peer.contents(theirs):
        return f"{name} differs"
    return None


def differing_symbols(ours, peer, names=None):
    for name in sorted(names if names is not None else ours.keys() | peer.keys()):
        if ours.get(name) != peer.get(name):
            return f"symbol {name}: {ours.get(name)} beside {peer.get(name)}"
    return None


LINKED_FUNCTIONS = 20_000
TEXT_ADDRESS = "0x10001000"  # Past the headers and the register information of either.
DATA_ADDRESS = "0x10400000"


@peer_row("jov / ld.lld: link 200 objects of 100 functions", [f"{LLVM}/ld.lld"], goal=0.8,
          shapes=workload.SHAPES)
def link(folder, shape):
    objects = workload.objects(folder, LINKED_FUNCTIONS, shape=shape)
    one = workload.assemble(folder, "one", workload.source(range(1), 1))

    def check(folder):
        ours, peer = elf_view.read(folder / "ours"), elf_view.read(folder / "peer")
        names = {workload.name_of(index, shape) for index in range(LINKED_FUNCTIONS)}
        return (differing_bytes(ours, peer, ".text")
                or differing_symbols(defined_symbols(ours), defined_symbols(peer), names))

    # Both are told where the code and the data go: the code refers to the data words of the
    # second shape, whose place each linker would otherwise choose by its own rule.
    addresses = [f"-Ttext={TEXT_ADDRESS}", f"-Tdata={DATA_ADDRESS}"]
    peer = [f"{LLVM}/ld.lld", *addresses]
    return Comparison(Side("ours", ["jov", *addresses, *objects, "-o", "ours"],
                           ["jov", *addresses, one, "-o", "ours.trivial"]),
                      Side("peer", [*peer, *objects, "-o", "peer"],
                           [*peer, one, "-o", "peer.trivial"]),
                      check)


DISASSEMBLED_FUNCTIONS = 128_000 // workload.INSTRUCTIONS
OUR_INSTRUCTION = re.compile(r"^ +([0-9a-f]+):\t([0-9a-f]{8}) \t(\S+)", re.M)
PEER_INSTRUCTION = re.compile(r"^\t(?!\.)(\S+)", re.M)


def words_as_text(elf, path):
    text = elf.contents(elf.section_named(".text"))
    path.write_text("".join(" ".join(f"0x{byte:02x}" for byte in text[at:at + 4]) + "\n"
                            for at in range(0, len(text), 4)))
    return text


@peer_row("kodrim -d / llvm-mc --disassemble: 128,000 instructions", [f"{LLVM}/llvm-mc"], goal=0.2,
          shapes=workload.SHAPES)
def disassemble(folder, shape):
    big = workload.assemble(folder, "all", workload.source(range(DISASSEMBLED_FUNCTIONS),
                                                           DISASSEMBLED_FUNCTIONS, shape=shape))
    one = workload.assemble(folder, "one", workload.source(range(1), 1))
    text = words_as_text(elf_view.read(folder / big), folder / "all.words")
    words_as_text(elf_view.read(folder / one), folder / "one.words")

    def check(folder):
        ours = OUR_INSTRUCTION.findall(text_of(folder / "ours.out"))
        peer = PEER_INSTRUCTION.findall(text_of(folder / "peer.out"))
        if len(ours) != len(text) // 4 or len(peer) != len(ours):
            return f"{len(ours)} instructions beside {len(peer)}, of {len(text) // 4}"
        for index, ((address, word, mnemonic), theirs) in enumerate(zip(ours, peer)):
            if int(address, 16) != 4 * index or bytes.fromhex(word) != text[4 * index:4 * index + 4]:
                return f"the word at {address}"
            if mnemonic != theirs:
                return f"{mnemonic} beside {theirs} at {address}"
        return None

    peer = [f"{LLVM}/llvm-mc", "--disassemble", N32_TRIPLE]
    return Comparison(Side("ours", ["kodrim", "-d", big], ["kodrim", "-d", one]),
                      Side("peer", [*peer, "all.words"], [*peer, "one.words"]), check)


LISTED_MEMBERS = 324
LISTED_SYMBOLS = {"bench": 64_956, "wide": 193_868}  # Defined and undefined, as both list them.
NM_LINE = re.compile(r"^([0-9a-f]{8}| {8}) (\S) (\S+)$")


def listed_symbols(text):
    """(member, value, type, name) for each line."""
    member, found = None, []
    for line in text.splitlines():
        if line.endswith(".o:"):
            member = line[:-1]
        elif match := NM_LINE.match(line):
            found.append((member, *match.groups()))
        elif line:
            found.append((member, "unreadable", line, ""))
    return found


@peer_row("vyn / llvm-nm: list the symbols of an archive of 324 members", [f"{LLVM}/llvm-nm"],
          goal=0.2, shapes=workload.SHAPES)
def list_archive(folder, shape):
    run(folder, "pek", "rcs", "big.a", *workload.objects(folder, LISTED_MEMBERS * 100, shape=shape))
    run(folder, "pek", "rcs", "one.a", workload.assemble(folder, "one", workload.source(range(1), 1)))

    def check(folder):
        ours = listed_symbols(text_of(folder / "ours.out"))
        peer = listed_symbols(text_of(folder / "peer.out"))
        if len(ours) != LISTED_SYMBOLS[shape]:
            return f"{len(ours):,} symbols listed, not {LISTED_SYMBOLS[shape]:,}"
        return None if ours == peer else "the listings differ"

    return Comparison(Side("ours", ["vyn", "big.a"], ["vyn", "one.a"]),
                      Side("peer", [f"{LLVM}/llvm-nm", "big.a"], [f"{LLVM}/llvm-nm", "one.a"]),
                      check)


@peer_row("pek rcs / llvm-ar rcs: archive 200 members", [f"{LLVM}/llvm-ar"], goal=0.4,
          shapes=workload.SHAPES)
def make_archive(folder, shape):
    objects = workload.objects(folder, 200 * workload.FUNCTIONS_PER_FILE, shape=shape)
    one = workload.assemble(folder, "one", workload.source(range(1), 1))

    def check(folder):
        return archive_view.difference(folder, objects)

    def side(label, program):
        return Side(label, [program, "rcs", f"{label}.a", *objects],
                    [program, "rcs", f"{label}.trivial.a", one])

    return Comparison(side("ours", "pek"), side("peer", f"{LLVM}/llvm-ar"), check)


DEBUGGED_FUNCTIONS = 10_000
FUNCTIONS_PER_UNIT = 100


def debugged_program(folder, name, indexes):
    """A C program, compiled with debugging information, of the functions f0, f1 ... named."""
    objects = []
    for first in range(0, len(indexes), FUNCTIONS_PER_UNIT):
        unit = f"{name}_{first}"
        text = "".join(f"int f{index}(int x)\n{{\n  return x * {index} + 1;\n}}\n"
                       for index in indexes[first:first + FUNCTIONS_PER_UNIT])
        if first == 0:
            text += f"int main(void) {{ return f{indexes[0]}(0); }}\n"
        (folder / f"{unit}.c").write_text(text)
        objects.append(f"{unit}.o")
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        list(pool.map(lambda unit: run(folder, "yrc", "-g", "-c", f"{unit}.c", "-o", f"{unit}.o"),
                      [name[:-2] for name in objects]))
    run(folder, "yrc", "-g", "-T", "sim.lds", *objects, "-o", name)
    return name


LLDB_RESULT = re.compile(r"Address: \S+\[(0x[0-9a-f]+)\].*\n\s+Summary: \S+`f7 at ([^:]+):\d+")


@peer_row("zox / lldb-14: find f7 among 10,000 functions", ["lldb-14"], goal=0.8)
def find_function(folder):
    big = debugged_program(folder, "program", list(range(DEBUGGED_FUNCTIONS)))
    small = debugged_program(folder, "trivial", [7])

    def check(folder):
        listing = text_of(folder / "ours.out")
        found = LLDB_RESULT.search(text_of(folder / "peer.out"))
        if not found:
            return "lldb found no f7"
        unit = re.search(r"File ([^:]+):\n(?:.*\n)*?int f7\(int\);", listing)
        if not unit or unit[1] != found[2]:
            return f"f7 is in {unit[1] if unit else 'no file'} beside {found[2]}"
        address = defined_symbols(elf_view.read(folder / big))["f7"][0]
        return None if int(found[1], 16) == address else f"lldb puts f7 at {found[1]}"

    def ours(program):
        return ["zox", "-nx", "-batch", "-ex", "info functions f7", program]

    def peer(program):
        return ["lldb-14", "-b", "-x", "-o", "image lookup -n f7", program]

    return Comparison(Side("ours", ours(big), ours(small)), Side("peer", peer(big), peer(small)),
                      check)


SIMULATED_ROUNDS = 400_000
LOOP_INSTRUCTIONS = 9
LOOP = """\
\t.set\tnoreorder
\t.text
\t.globl\t__start
\t.ent\t__start
__start:
\tla\t$8,buffer
\tli\t$2,{rounds}
1:\tlw\t$9,0($8)
\tlw\t$10,4($8)
\taddu\t$9,$9,$10
\tsll\t$11,$9,3
\txor\t$10,$11,$2
\tsw\t$9,0($8)
\taddiu\t$2,$2,-1
\tbnez\t$2,1b
\tsw\t$10,4($8)
\txor\t$9,$9,$10
\tla\t$5,text
\tla\t$13,digits
\taddiu\t$14,$5,7
2:\tsrl\t$11,$9,28
\taddu\t$11,$11,$13
\tlbu\t$11,0($11)
\tsll\t$9,$9,4
\tsb\t$11,0($5)
\tbne\t$5,$14,2b
\taddiu\t$5,$5,1
\tli\t$4,1
\tla\t$5,text
\tli\t$6,9
{write_and_exit}
\t.end\t__start
\t.data
buffer:\t.word\t1,2
digits:\t.ascii\t"0123456789abcdef"
text:\t.ascii\t"........\\n"
"""
# The simulator's monitor writes at 0xbfc00000 plus eight times its service; a break is the exit.
ON_THE_SIMULATOR = "\tli\t$25,0xbfc00040\n\tjalr\t$25\n\tnop\n\tli\t$4,0\n\tbreak\t1023"
ON_LINUX = "\tli\t$2,4004\n\tsyscall\n\tli\t$4,0\n\tli\t$2,4001\n\tsyscall"


def loop_checksum(rounds):
    first, second = 1, 2
    for count in range(rounds, 0, -1):
        first = (first + second) & 0xffffffff
        second = (first << 3) & 0xffffffff ^ count
    return f"{first ^ second:08x}\n"


def loop_program(folder, name, rounds, write_and_exit, order, *link_options):
    (folder / f"{name}.s").write_text(LOOP.format(rounds=rounds, write_and_exit=write_and_exit))
    emulation = "elf32btsmip" if order == "-EB" else "elf32ltsmip"
    run(folder, "as", "-32", order, f"{name}.s", "-o", f"{name}.o")
    run(folder, "jov", "-m", emulation, *link_options, f"{name}.o", "-o", name)
    return name


def simulate(order, peer):
    def programs(folder, label, write_and_exit, runner, *link_options):
        big = loop_program(folder, f"{label}_loop", SIMULATED_ROUNDS, write_and_exit, order,
                           *link_options)
        one = loop_program(folder, f"{label}_once", 1, write_and_exit, order, *link_options)
        return Side(label, [runner, big], [runner, one])

    def check(folder):
        expected = loop_checksum(SIMULATED_ROUNDS)
        for label in "ours", "peer":
            printed = text_of(folder / f"{label}.out")
            if printed != expected:
                return f"{label} printed {printed!r}, not {expected!r}"
        return None

    def prepare(folder):
        return Comparison(programs(folder, "ours", ON_THE_SIMULATOR, "simrun",
                                   "-Ttext-segment=0x80020000"),
                          programs(folder, "peer", ON_LINUX, peer), check,
                          units=(SIMULATED_ROUNDS - 1) * LOOP_INSTRUCTIONS)

    return prepare


for order, peer in ("-EB", "qemu-mips"), ("-EL", "qemu-mipsel"):
    peer_row(f"simrun / {peer}: host instructions a simulated one", [peer],
             goal=15)(simulate(order, peer))
