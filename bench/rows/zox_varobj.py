"""Variable objects through the machine interface: the children of a large array, listed, then
every one of them compared at an update."""
from harness import Job, run, row

PROGRAM = """\
struct cell {{ int value; int next; }};
struct cell cells[{size}];

int main(void)
{{
  for (int i = 0; i < {size}; ++i) cells[i].value = i;
  return 0;
}}
"""


@row("zox: variable objects listed and updated", unit="child", size=4000)
def children(folder, size):
    (folder / "cells.c").write_text(PROGRAM.format(size=size))
    run(folder, "yrc", "-g", "-T", "sim.lds", "cells.c", "-o", "cells")
    (folder / "script").write_text(
        "target sim\nload\nbreak main\nrun\n"
        'interpreter-exec mi "-var-create c * cells" "-var-list-children --all-values c" '
        '"-var-update --all-values *"\n')
    return Job(["zox", "-nx", "-q", "-i=mi", "-batch", "-x", "script", "cells"], units=size)
