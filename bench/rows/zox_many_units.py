"""The debugger beside its peer at the sizes of a real project: thousands of units, and one unit of
a hundred thousand functions.  Each row also gives our growth, the cost at its size over the cost
at a tenth of it, which for linear work is about ten; two rows set the wall time and the peak
memory beside the peer's."""
import re

import units
from harness import Comparison, Side, peer_row
from rows.zox_large_unit import one_unit_program

OUR_BREAKPOINT = re.compile(r"Breakpoint 1 at (0x[0-9a-f]+): file ([^,]+), line (\d+)\.")
PEER_BREAKPOINT = re.compile(r"Breakpoint 1: where = \S+`(\w+) \+ \d+ at ([^:]+):(\d+):\d+, "
                             r"address = (0x[0-9a-f]+)")
OUR_LINE = re.compile(r'Line (\d+) of "([^"]+)" starts at address (0x[0-9a-f]+) <(\w+)>')
PEER_LOOKUP = re.compile(r"Address: \S+\[(0x[0-9a-f]+)\].*\n\s+Summary: \S+`(\w+) at ([^:]+):(\d+)")


def ours(*commands):
    return ["zox", "-nx", "-batch", *(part for command in commands for part in ("-ex", command))]


def peer(*commands):
    return ["lldb-14", "-b", "-x", *(part for command in commands for part in ("-o", command))]


FUNCTIONS_PER_SMALL_UNIT = 10
UNITS = 10_000


def break_among_many_units(folder, measure):
    """A breakpoint on one function and the line of another, the first thing done after loading."""
    broken, looked_up = units.function_name(50_000), units.function_name(77_777)
    big = units.program(folder, "program", UNITS, FUNCTIONS_PER_SMALL_UNIT)
    tenth = units.program(folder, "tenth", UNITS // 10, FUNCTIONS_PER_SMALL_UNIT)
    trivial = units.program(folder, "trivial", 1, 1)
    tenth_broken, tenth_looked_up = units.function_name(5_000), units.function_name(7_777)

    def check(folder):
        mine, theirs = (folder / "ours.out").read_text(), (folder / "peer.out").read_text()
        breakpoint, their_breakpoint = OUR_BREAKPOINT.search(mine), PEER_BREAKPOINT.search(theirs)
        line, their_line = OUR_LINE.search(mine), PEER_LOOKUP.search(theirs)
        if not (breakpoint and their_breakpoint and line and their_line):
            return "a breakpoint or a line is missing"
        if their_breakpoint[1] != broken or (int(breakpoint[1], 16), breakpoint[2], breakpoint[3]) != (
                int(their_breakpoint[4], 16), their_breakpoint[2], their_breakpoint[3]):
            return f"the breakpoint: {breakpoint[0]} beside {their_breakpoint[0]}"
        if (line[4], int(line[3], 16), line[2], line[1]) != (
                their_line[2], int(their_line[1], 16), their_line[3], their_line[4]):
            return f"the line: {line[0]} beside {their_line[0]}"
        return None

    def commands(function, other):
        return f"break {function}", f"info line {other}"

    def peer_commands(function, other):
        return f"break set -n {function}", f"image lookup -n {other}"

    trivial_command = [*ours(*commands("f000000", "f000000")), trivial]
    return Comparison(
        Side("ours", [*ours(*commands(broken, looked_up)), big], trivial_command),
        Side("peer", [*peer(*peer_commands(broken, looked_up)), big],
             [*peer(*peer_commands("f000000", "f000000")), trivial]),
        check,
        tenth=Side("tenth", [*ours(*commands(tenth_broken, tenth_looked_up)), tenth],
                   trivial_command),
        measure=measure)


peer_row("zox / lldb-14: break and info line, 100,000 functions in 10,000 units", ["lldb-14"],
         goal=0.6)(lambda folder: break_among_many_units(folder, "instructions"))
peer_row("zox / lldb-14: break and info line in 10,000 units, wall and memory", ["lldb-14"],
         goal=1)(lambda folder: break_among_many_units(folder, "native"))


FUNCTIONS_PER_LARGE_UNIT = 100
LISTED_UNITS = 1_000
OUR_FILE_OR_FUNCTION = re.compile(r"^File ([^:]+):$|^int (f\d+)\(int\);$", re.M)
PEER_FUNCTION = re.compile(r"Summary: \S+`(f\d+) at ([^:]+):\d+")


def listed_functions(text, pattern, name_first):
    found = set()
    if name_first:
        return {(match[2], match[1]) for match in pattern.finditer(text)}
    file = None
    for match in pattern.finditer(text):
        if match[1]:
            file = match[1]
        else:
            found.add((file, match[2]))
    return found


@peer_row("zox / lldb-14: info functions, 100,000 functions in 1,000 units", ["lldb-14"], goal=0.4)
def list_functions_of_many_units(folder):
    big = units.program(folder, "program", LISTED_UNITS, FUNCTIONS_PER_LARGE_UNIT)
    tenth = units.program(folder, "tenth", LISTED_UNITS // 10, FUNCTIONS_PER_LARGE_UNIT)
    trivial = units.program(folder, "trivial", 1, 1)
    expected = LISTED_UNITS * FUNCTIONS_PER_LARGE_UNIT

    def check(folder):
        mine = listed_functions((folder / "ours.out").read_text(), OUR_FILE_OR_FUNCTION, False)
        theirs = listed_functions((folder / "peer.out").read_text(), PEER_FUNCTION, True)
        if len(mine) != expected:
            return f"{len(mine):,} functions listed, not {expected:,}"
        return None if mine == theirs else "the functions or their files differ"

    listing, peer_listing = ours("info functions"), peer("image lookup -r -n .")
    return Comparison(Side("ours", [*listing, big], [*listing, trivial]),
                      Side("peer", [*peer_listing, big], [*peer_listing, trivial]), check,
                      tenth=Side("tenth", [*listing, tenth], [*listing, trivial]))


ONE_UNIT_FUNCTIONS = 100_000
PEER_F7 = re.compile(r"Address: \S+\[(0x[0-9a-f]+)\].*\n\s+Summary: \S+`f7 at ([^:]+):(\d+)")
OUR_F7 = re.compile(r"File ([^:]+):\nint f7\(struct s7 \*, int\);")


@peer_row("zox / lldb-14: find f7 in one unit of 100,000 functions, wall and memory", ["lldb-14"],
          goal=1)
def find_in_one_huge_unit(folder):
    """Finding one function expands the whole unit; ours must also be as quick and as small."""
    large = one_unit_program(folder, "large", ONE_UNIT_FUNCTIONS)
    tenth = one_unit_program(folder, "tenth", ONE_UNIT_FUNCTIONS // 10)
    trivial = one_unit_program(folder, "trivial", 8)

    def check(folder):
        mine = OUR_F7.search((folder / "ours.out").read_text())
        theirs = PEER_F7.search((folder / "peer.out").read_text())
        if not mine or not theirs:
            return "f7 is missing"
        return None if mine[1] == theirs[2] else f"f7 is in {mine[1]} beside {theirs[2]}"

    finding, peer_finding = ours("info functions ^f7$"), peer("image lookup -n f7")
    return Comparison(Side("ours", [*finding, large], [*finding, trivial]),
                      Side("peer", [*peer_finding, large], [*peer_finding, trivial]), check,
                      tenth=Side("tenth", [*finding, tenth], [*finding, trivial]), measure="native")
