"""Printing values: a large array of structures with no limit on the elements shown."""
from harness import Job, run, row

PROGRAM = """\
struct cell {{ int value; short tag; char name[4]; }};
struct cell cells[{size}];
void done(void) {{}}

int main(void)
{{
  for (int i = 0; i < {size}; ++i) cells[i].value = i;
  done();
  return 0;
}}
"""


@row("zox: an array of structures printed whole", unit="element", size=4000)
def array_of_structures(folder, size):
    (folder / "cells.c").write_text(PROGRAM.format(size=size))
    run(folder, "yrc", "-g", "-T", "sim.lds", "cells.c", "-o", "cells")
    (folder / "script").write_text(
        "target sim\nload\nbreak done\nrun\nset print elements 0\n"
        "set print repeats 0\nset width 0\nprint cells\n")
    return Job(["zox", "-nx", "-q", "-batch", "-x", "script", "cells"], units=size)
