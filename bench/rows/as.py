"""The assembler."""
import workload
from harness import Job, memory_for, row

COMPILED = """\
\t.globl\t{name}
\t.ent\t{name}
\t.type\t{name},@function
{name}:
\t.loc\t1 {line} 0
\t.cfi_startproc
\t.frame\t$sp,32,$31
\t.mask\t0x80000000,-8
\taddiu\t$sp,$sp,-32
\t.cfi_def_cfa_offset 32
\tsd\t$31,24($sp)
\t.cfi_offset 31, -8
\t.loc\t1 {line} 5
\tla\t$2,{addressed}
\tlw\t$3,0($2)
\tli\t$5,0x12345
\taddu\t$4,$4,$3
\tbeq\t$4,$0,.L{name}
\tjal\t{called}
.L{name}:
\t.loc\t1 {next_line} 2
\tld\t$31,24($sp)
\tjr\t$31
\taddiu\t$sp,$sp,32
\t.cfi_endproc
\t.end\t{name}
\t.size\t{name}, .-{name}
"""
COMPILED_LINES = COMPILED.count("\n")


def compiled_source(size, shape):
    text = ['\t.file\t1 "program.c"\n\t.text\n']
    for index in range(size):
        name = workload.name_of(index, shape)
        text.append(COMPILED.format(name=name, line=3 * index + 1, next_line=3 * index + 2,
                                    called=workload.name_of((index + 1) % size, shape),
                                    addressed=workload.name_of((index * 7 + 3) % size, shape)))
    return "".join(text)


def assemble(folder, name, text, lines, *options):
    (folder / name).write_text(text)
    return Job(["as", *options, name, "-o", "out.o"], units=lines,
               memory_limit=memory_for(folder, [name], 10))


@row("as: the standard workload", unit="line", goal=2500, size=10_000, shapes=workload.SHAPES)
def standard(folder, size, shape):
    text = workload.source(range(size), size, shape=shape)
    return assemble(folder, "all.s", text, text.count("\n"), "-n32")


@row("as: compiler output, -g", unit="line", size=5000, shapes=workload.SHAPES)
def compiled(folder, size, shape):
    return assemble(folder, "compiled.s", compiled_source(size, shape), size * COMPILED_LINES,
                    "-n32", "-g")
