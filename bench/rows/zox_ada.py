"""Ada names in a program of many units: every lookup searches all of them for wild matches."""
from harness import Job, run, row

FUNCTIONS_PER_UNIT = 20
FUNCTION = """\
int pkg{unit}__function_{index}(int x) {{ return x + {index}; }}
int pkg{unit}__value_{index} = {index};
"""


def program(folder, functions):
    """Units of functions and variables with the Ada compiler's encoded names."""
    objects = []
    for first in range(0, functions, FUNCTIONS_PER_UNIT):
        unit = first // FUNCTIONS_PER_UNIT
        indexes = range(first, min(first + FUNCTIONS_PER_UNIT, functions))
        text = "".join(FUNCTION.format(unit=unit, index=i) for i in indexes)
        if first == 0:
            text += "int main(void) { return 0; }\n"
        (folder / f"unit_{first}.c").write_text(text)
        run(folder, "yrc", "-g", "-c", f"unit_{first}.c", "-o", f"unit_{first}.o")
        objects.append(f"unit_{first}.o")
    run(folder, "yrc", "-g", "-T", "sim.lds", *objects, "-o", "program")
    return "program"


@row("zox: Ada lookup of each name by its last component", unit="name", size=400)
def wild_lookups(folder, size):
    executable = program(folder, size)
    script = "set language ada\n" + "".join(f"print value_{i}\n" for i in range(size))
    (folder / "script").write_text(script)
    return Job(["zox", "-nx", "-batch", "-ex", f"file {executable}", "-x", "script"], units=size)


@row("zox: Ada lookup of each qualified name", unit="name", size=400)
def full_lookups(folder, size):
    executable = program(folder, size)
    units = [i // FUNCTIONS_PER_UNIT for i in range(size)]
    script = "set language ada\n" + "".join(
        f"print pkg{unit}.value_{i}\n" for i, unit in zip(range(size), units))
    (folder / "script").write_text(script)
    return Job(["zox", "-nx", "-batch", "-ex", f"file {executable}", "-x", "script"], units=size)


@row("zox: Ada string printed whole, without repeat counts", unit="character", size=20000)
def long_string(folder, size):
    (folder / "string.c").write_text(
        f"typedef char character;\ncharacter text[{size}];\nint main(void) {{ return 0; }}\n")
    run(folder, "yrc", "-g", "-T", "sim.lds", "string.c", "-o", "string")
    return Job(["zox", "-nx", "-batch", "string", "-ex", "set language ada",
                "-ex", "set print repeats 0", "-ex", "set print elements 0", "-ex", "print text"],
               units=size)
