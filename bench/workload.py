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


# The second shape of the same workload: as many lines and instructions a function, but long names,
# two more relocations (a second %hi and %lo pair and a second call), and a data word for each
# function, which holds the address of a function that may be in another file.
WIDE_RELOCATIONS = 7  # And one for the data word.
WIDE_FUNCTION = """\
\t.globl\t{name}
\t.ent\t{name}
{name}:
\taddiu\t$sp,$sp,-32
\tsd\t$31,24($sp)
\tlui\t$2,%hi({addressed})
\taddiu\t$2,$2,%lo({addressed})
\tlw\t$3,0($2)
\tlui\t$7,%hi({word})
\tlw\t$7,%lo({word})($7)
\taddu\t$4,$4,$3
\tbeq\t$4,$0,1f
\tjal\t{called}
\taddu\t$4,$4,$7
\tjal\t{other}
\tsw\t$2,8($sp)
1:\tld\t$31,24($sp)
\tjr\t$31
\taddiu\t$sp,$sp,32
\t.end\t{name}
"""
SHAPES = ("bench", "wide")


def name_of(index, shape="bench"):
    if not index:
        return "__start"
    return f"function_{index}" if shape == "bench" else f"library_component_entry_point_{index}"


def relocations(shape):
    """For each function of the shape."""
    return RELOCATIONS if shape == "bench" else WIDE_RELOCATIONS + 1


def symbols(shape):
    """The global symbols that each function of the shape defines."""
    return 1 if shape == "bench" else 2


def source(indexes, total, own_sections=False, shape="bench"):
    """The text of some functions of a program that has `total` of them."""
    text = ["\t.set\tnoreorder\n\t.text\n"]
    words = []
    for index in indexes:
        if own_sections:
            text.append(f'\t.section\t.text.{name_of(index, shape)},"ax",@progbits\n')
        if shape == "bench":
            text.append(FUNCTION.format(name=name_of(index), called=name_of((index + 1) % total),
                                        addressed=name_of((index * 7 + 3) % total)))
            continue
        name = name_of(index, shape)
        text.append(WIDE_FUNCTION.format(
            name=name, called=name_of((index + 1) % total, shape),
            other=name_of((index * 3 + 1) % total, shape),
            addressed=name_of((index * 7 + 3) % total, shape),
            word=f"{name_of((index * 5 + 2) % total, shape)}_word"))
        words.append(f"\t.globl\t{name}_word\n{name}_word:\n"
                     f"\t.word\t{name_of((index * 11 + 5) % total, shape)}\n")
    if words:
        text.append("\t.data\n")
        text.extend(words)
    return "".join(text)


def assemble(folder, stem, text):
    (folder / f"{stem}.s").write_text(text)
    run(folder, "as", "-n32", f"{stem}.s", "-o", f"{stem}.o")
    return f"{stem}.o"


def one_object(folder, functions, shape="bench"):
    return assemble(folder, "all", source(range(functions), functions, shape=shape))


def file_stem(first, shape):
    return f"file_{first}" if shape == "bench" else f"module_of_the_library_number_{first}"


def objects(folder, functions, own_sections=False, shape="bench"):
    """The names of the program's objects, with 100 functions in each."""
    return [assemble(folder, file_stem(first, shape),
                     source(range(functions)[first:first + FUNCTIONS_PER_FILE], functions,
                            own_sections, shape))
            for first in range(0, functions, FUNCTIONS_PER_FILE)]


def executable(folder, functions, shape="bench"):
    run(folder, "jov", one_object(folder, functions, shape), "-o", "program")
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


# The second shape of the small objects: more symbols and relocations each, long names, and data words that
# refer to other objects. Each has three functions of 12 instructions and two tables of data.
WIDE_OBJECT_FUNCTIONS = 3
WIDE_OBJECT_FUNCTION = """\
\t.section\t.text.{name},"ax",@progbits
\t.globl\t{name}
\t.ent\t{name}
{name}:
\taddiu\t$sp,$sp,-32
\tsd\t$31,24($sp)
\tlui\t$2,%hi({data})
\tlw\t$3,%lo({data})($2)
\tjal\t{first}
\taddu\t$4,$4,$3
\tjal\t{second}
\tlui\t$5,%hi({other}+8)
\taddiu\t$5,$5,%lo({other}+8)
\tld\t$31,24($sp)
\tjr\t$31
\taddiu\t$sp,$sp,32
\t.end\t{name}
"""


def wide_function_name(number, index):
    return f"library_component_{number}_entry_point_{index}" if number or index else "__start"


def wide_member_name(stem, number):
    """Longer than a header's field, so that the archive's table of long names holds it."""
    return f"{stem}_translation_unit_number_{number}"


def wide_source(number, count, stride=1):
    """Object `number` of `count` in the second shape: it calls, and its data refers to, functions
    and data of the objects `stride` and more after it, or of the first where there are none."""
    def later(steps):
        other = number + stride * steps
        return other % count if stride == 1 else (other if other < count else 0)

    table, words = f"library_component_{number}_table", f"library_component_{number}_words"
    text = ["\t.set\tnoreorder\n"]
    for index in range(WIDE_OBJECT_FUNCTIONS):
        text.append(WIDE_OBJECT_FUNCTION.format(
            name=wide_function_name(number, index), data=f"library_component_{later(1)}_table",
            first=wide_function_name(later(1), (index + 1) % WIDE_OBJECT_FUNCTIONS),
            second=wide_function_name(later(2), index),
            other=f"library_component_{later(3)}_words"))
    text.append(f"\t.data\n\t.globl\t{table}\n\t.type\t{table},@object\n\t.size\t{table},16\n"
                f"{table}:\n")
    text.extend(f"\t.word\t{wide_function_name(later(index + 1), index % WIDE_OBJECT_FUNCTIONS)}\n"
                for index in range(4))
    text.append(f"\t.globl\t{words}\n\t.type\t{words},@object\n\t.size\t{words},16\n{words}:\n"
                f"\t.word\t{number}\n"
                f"\t.word\tlibrary_component_{later(1)}_table+4\n"
                f"\t.word\tlibrary_component_{later(2)}_words\n"
                f"\t.word\t{wide_function_name(later(3), 2)}\n")
    return "".join(text)


def wide_program_names(count):
    return {wide_function_name(number, index)
            for number in range(count) for index in range(WIDE_OBJECT_FUNCTIONS)}


def wide_objects(folder, count, stride=1, stem="wide"):
    """The names of `count` objects of the second shape, assembled three at a time."""
    def assemble_one(number):
        return assemble(folder, wide_member_name(stem, number), wide_source(number, count, stride))

    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        return list(pool.map(assemble_one, range(count)))
