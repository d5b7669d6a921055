"""The standard workload: non-PIC n32 assembly made of global functions of 20 lines.  Beside it, the
many small objects of a large project, for the linker and the archiver."""
import concurrent.futures

from harness import run

LINES = 20  # These three are for each function.
INSTRUCTIONS = 16
RELOCATIONS = 4  # %hi, %lo and jal, and the procedure record that .ent and .end make.
FUNCTIONS_PER_FILE = 100

FUNCTION = """\
\t.globl\t{name}
\t.ent\t{name}
{name}:
\taddiu\t$sp,$sp,-32
\tsd\t$31,24($sp)
\tlui\t$2,%hi({addressed})
\taddiu\t$2,$2,%lo({addressed})
\tlw\t$3,0($2)
\taddu\t$4,$4,$3
\tbeq\t$4,$0,1f
\tsll\t$5,$4,2
\tjal\t{called}
\tori\t$6,$5,0x1234
\tsw\t$2,8($sp)
\tsubu\t$2,$2,$5
1:\tld\t$31,24($sp)
\tslt\t$3,$2,$4
\tjr\t$31
\taddiu\t$sp,$sp,32
\t.end\t{name}
"""


def name_of(index):
    return f"function_{index}" if index else "__start"


def source(indexes, total, own_sections=False):
    """The text of some functions of a program that has `total` of them."""
    text = ["\t.set\tnoreorder\n\t.text\n"]
    for index in indexes:
        if own_sections:
            text.append(f'\t.section\t.text.{name_of(index)},"ax",@progbits\n')
        text.append(FUNCTION.format(name=name_of(index), called=name_of((index + 1) % total),
                                    addressed=name_of((index * 7 + 3) % total)))
    return "".join(text)


def assemble(folder, stem, text):
    (folder / f"{stem}.s").write_text(text)
    run(folder, "as", "-n32", f"{stem}.s", "-o", f"{stem}.o")
    return f"{stem}.o"


def one_object(folder, functions):
    return assemble(folder, "all", source(range(functions), functions))


def objects(folder, functions, own_sections=False):
    """The names of the program's objects, with 100 functions in each."""
    return [assemble(folder, f"file_{first}",
                     source(range(functions)[first:first + FUNCTIONS_PER_FILE], functions, own_sections))
            for first in range(0, functions, FUNCTIONS_PER_FILE)]


def executable(folder, functions):
    run(folder, "jov", one_object(folder, functions), "-o", "program")
    return "program"


SMALL_FUNCTIONS = 4  # In each small object, each in a section of its own, beside a table of data.
SMALL_FUNCTION = """\
\t.section\t.text.{name},"ax",@progbits
\t.globl\t{name}
\t.ent\t{name}
{name}:
\taddiu\t$sp,$sp,-32
\tsd\t$31,24($sp)
\tlui\t$2,%hi({table})
\taddiu\t$2,$2,%lo({table})
\tlw\t$3,0($2)
\tjal\t{called}
\taddu\t$4,$4,$3
\tld\t$31,24($sp)
\tjr\t$31
\taddiu\t$sp,$sp,32
\t.end\t{name}
"""


def small_source(number, count, stride):
    """Object `number` of `count`: its functions call, and its table holds the addresses of,
    functions of the objects `stride` and more after it, or of the first where there are none."""
    def later(steps):
        other = number + stride * steps
        return other % count if stride == 1 else (other if other < count else 0)

    def function(object_number, index):
        return name_of(object_number * SMALL_FUNCTIONS + index)

    text = ["\t.set\tnoreorder\n"]
    for index in range(SMALL_FUNCTIONS):
        text.append(SMALL_FUNCTION.format(name=function(number, index), table=f"table_{later(1)}",
                                          called=function(later(1), (index + 1) % SMALL_FUNCTIONS)))
    text.append(f"\t.data\n\t.globl\ttable_{number}\n\t.type\ttable_{number},@object\n"
                f"\t.size\ttable_{number},{4 * SMALL_FUNCTIONS}\ntable_{number}:\n")
    text.extend(f"\t.word\t{function(later(index + 1), index)}\n" for index in range(SMALL_FUNCTIONS))
    return "".join(text)


def small_objects(folder, count, stride=1, stem="small"):
    """The names of `count` objects of four functions each, assembled three at a time."""
    def assemble_one(number):
        return assemble(folder, f"{stem}_{number}", small_source(number, count, stride))

    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        return list(pool.map(assemble_one, range(count)))
