"""Programs of many compilation units, made quickly: one unit is compiled, and the others are its
assembly with the names renumbered.  Every name is as wide as every other, so the copies differ
from the first in their names alone."""
import concurrent.futures

from harness import run

DIGITS = 6


def function_name(index):
    return f"f{index:0{DIGITS}d}"


def unit_name(index):
    return f"u{index:0{DIGITS}d}"


def unit_source(functions):
    return "".join(f"int {function_name(index)}(int x)\n{{\n  return x * 3 + 1;\n}}\n"
                   for index in range(functions))


def program(folder, name, units, functions_per_unit, extra_objects=()):
    """A program of `units` units of `functions_per_unit` functions each, f000000 on, and a main
    of its own unit; compiled with debugging information and linked for the simulator."""
    template = folder / f"{unit_name(0)}.c"
    template.write_text(unit_source(functions_per_unit))
    run(folder, "yrc", "-g", "-S", template.name, "-o", "template.s")
    text = (folder / "template.s").read_text()
    (folder / "main.c").write_text("int main(void) { return 0; }\n")
    run(folder, "yrc", "-g", "-c", "main.c", "-o", "main.o")

    def make(unit):
        copy = text.replace(unit_name(0), unit_name(unit))
        for function in reversed(range(functions_per_unit)):
            copy = copy.replace(function_name(function),
                                function_name(unit * functions_per_unit + function))
        stem = f"{name}_{unit_name(unit)}"
        (folder / f"{stem}.s").write_text(copy)
        run(folder, "as", "-n32", f"{stem}.s", "-o", f"{stem}.o")
        return f"{stem}.o"

    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        objects = list(pool.map(make, range(units)))
    (folder / f"{name}.objects").write_text("\n".join(["main.o", *objects, *extra_objects]) + "\n")
    run(folder, "yrc", "-g", "-T", "sim.lds", f"@{name}.objects", "-o", name)
    return name
