"""The other languages' printers: long strings of short runs under a high repeat threshold, and
a long Java array of equal elements."""
from harness import Job, row, run

STRINGS = """\
struct pstr {{ int length; char st[{size}]; }};
struct pstr text = {{ {size} }};
void done(void) {{}}

int main(void)
{{
  for (int i = 0; i < {size}; ++i) text.st[i] = 'a' + (i / {run}) % 26;
  done();
  return 0;
}}
"""

JAVA = """\
struct utf8 {{ unsigned short length; char data[4]; }};
struct jclass;
struct vt {{ struct jclass *class; }};
struct jclass {{
  struct vt *vtable; struct utf8 *name; struct jclass *superclass;
  int field_count; int size_in_bytes; void *fields; int method_count; void *methods;
}};
struct utf8 n_object = {{16, "java"}}, n_int = {{3, "int"}}, n_ints = {{2, "[I"}};
struct jclass object_class = {{0, &n_object, 0, 0, 4, 0, 0, 0}};
struct jclass int_class = {{(struct vt *)0x7fffffff, &n_int, 0, 0, 4, 0, 'I', 0}};
struct jclass ints_class = {{0, &n_ints, &object_class, 0, 8, 0, 0, &int_class}};
struct vt ints_vt = {{&ints_class}};
struct Object {{ struct vt *vtable; }};
struct {{ struct vt *vtable; int length; int data[{size}]; }} ints = {{&ints_vt, {size}}};
struct Object *a = (struct Object *)&ints;
void done(void) {{}}

int main(void)
{{
  for (int i = 0; i < {size}; ++i) ints.data[i] = i / {run};
  done();
  return 0;
}}
"""


def session(folder, source, name, commands):
    (folder / f"{name}.c").write_text(source)
    run(folder, "yrc", "-g", "-T", "sim.lds", f"{name}.c", "-o", name)
    (folder / "script").write_text(
        "target sim\nload\nbreak done\nrun\nset print elements 0\nset width 0\n" + commands)
    return ["zox", "-nx", "-q", "-batch", "-x", "script", name]


@row("zox: Pascal and Modula-2 strings of runs below the repeat threshold", unit="character",
     size=40_000)
def strings_of_runs(folder, size):
    source = STRINGS.format(size=size, run=2000)
    commands = ("set print repeats 4000\nset language pascal\nprint text\n"
                "set language modula-2\nprint text.st\n")
    return Job(session(folder, source, "strings", commands), units=2 * size)


@row("zox: a Java array of runs of equal elements", unit="element", size=40_000)
def java_array_runs(folder, size):
    source = JAVA.format(size=size, run=100)
    return Job(session(folder, source, "ints", "set language java\nprint *a\n"), units=size)
