"""The debugger's symbol readers."""
from harness import Job, run, row


def c_program(size):
    """Functions of two parameters, a local and a two-member structure type of their own."""
    parts = []
    for index in range(size):
        parts.append(
            f"struct s{index} {{ int a; char b; }};\n"
            f"int f{index}(int x, int y) {{\n"
            f"  struct s{index} v = {{x, (char) y}};\n"
            f"  return v.a + v.b;\n"
            f"}}\n")
    parts.append("int main(void) { return f0(1, 2); }\n")
    return "".join(parts)


@row("zox: load a compiled unit and break in it", unit="function", goal=40000, size=200)
def load_and_break(folder, size):
    (folder / "program.c").write_text(c_program(size))
    run(folder, "yrc", "-g", "-O0", "-T", "sim.lds", "program.c", "-o", "program")
    return Job(["zox", "-nx", "-batch", "program", "-ex", "break f0"], units=size)
