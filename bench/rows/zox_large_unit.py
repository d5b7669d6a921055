"""The debugger beside its peer on one large unit: amalgamated sources and generated code put
thousands of functions in one file, and finding one of them expands the whole unit."""
import re

import elf_view
from harness import Comparison, Side, peer_row, run

LARGE_UNIT_FUNCTIONS = 10_000
TRIVIAL_FUNCTIONS = 8
FUNCTION = """\
struct s{index} {{ int a; char *b; }};
int f{index}(struct s{index} *p, int n) {{
  int t = p->a + n;
  return t;
}}
"""

PEER_RESULT = re.compile(r"Address: \S+\[(0x[0-9a-f]+)\].*\n\s+Summary: \S+`f7 at ([^:]+):\d+")


def one_unit_program(folder, name, functions):
    """One C file of that many functions, each with a structure type of its own."""
    text = "".join(FUNCTION.format(index=index) for index in range(functions))
    (folder / f"{name}.c").write_text(text + "int main(void) { return 0; }\n")
    run(folder, "yrc", "-g", "-T", "sim.lds", f"{name}.c", "-o", name)
    return name


@peer_row("zox / lldb-14: find f7 in one unit of 10,000 functions", ["lldb-14"], goal=0.8)
def find_in_large_unit(folder):
    large = one_unit_program(folder, "large", LARGE_UNIT_FUNCTIONS)
    trivial = one_unit_program(folder, "trivial", TRIVIAL_FUNCTIONS)

    def check(folder):
        listing = (folder / "ours.out").read_text()
        found = PEER_RESULT.search((folder / "peer.out").read_text())
        if not found:
            return "lldb found no f7"
        if not re.search(rf"File {re.escape(found[2])}:\n(?:.*\n)*?int f7\(struct s7 \*, int\);",
                         listing):
            return f"ours does not list f7 of {found[2]}"
        address = next((entry.value for entry in elf_view.read(folder / large).symbols()
                        if entry.name == "f7" and entry.section != elf_view.UNDEFINED), None)
        return None if int(found[1], 16) == address else f"lldb puts f7 at {found[1]}"

    def ours(program):
        return ["zox", "-nx", "-batch", "-ex", "info functions f7", program]

    def peer(program):
        return ["lldb-14", "-b", "-x", "-o", "image lookup -n f7", program]

    return Comparison(Side("ours", ours(large), ours(trivial)),
                      Side("peer", peer(large), peer(trivial)), check)
