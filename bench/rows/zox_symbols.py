"""The debugger's symbol tables: lookups by name and by address in a program of many units."""
from harness import Job, run, row

FUNCTIONS_PER_UNIT = 20
FUNCTION = """\
int function_{index}(int x)
{{
  int y = x * {index};
  return y + {index};
}}
"""


def program(folder, functions):
    """A C program of `functions` functions, compiled with debugging information."""
    objects = []
    for first in range(0, functions, FUNCTIONS_PER_UNIT):
        indexes = range(first, min(first + FUNCTIONS_PER_UNIT, functions))
        text = "".join(FUNCTION.format(index=i) for i in indexes)
        if first == 0:
            text += "int main(void) { return function_0(0); }\n"
        (folder / f"unit_{first}.c").write_text(text)
        run(folder, "yrc", "-g", "-c", f"unit_{first}.c", "-o", f"unit_{first}.o")
        objects.append(f"unit_{first}.o")
    run(folder, "yrc", "-g", "-T", "sim.lds", *objects, "-o", "program")
    return "program"


@row("zox: info line of each function", unit="function", size=400)
def lines(folder, size):
    executable = program(folder, size)
    script = "".join(f"info line function_{i}\ninfo line *function_{i}\n" for i in range(size))
    (folder / "script").write_text(script)
    return Job(["zox", "-nx", "-batch", "-ex", f"file {executable}", "-x", "script"], units=size)


@row("zox: a breakpoint in each function", unit="function", size=400)
def breakpoints(folder, size):
    executable = program(folder, size)
    script = "".join(f"break function_{i}\n" for i in range(size))
    (folder / "script").write_text(script)
    return Job(["zox", "-nx", "-batch", "-ex", f"file {executable}", "-x", "script"], units=size)
