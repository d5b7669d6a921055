"""The support library's hot paths, as the programs meet them: demangling every symbol."""
import workload
from harness import Job, row


def mangled_symbols(count, shape):
    """Names of member templates of class templates, each with a substitution and a qualifier; in
    the second shape, nested deeper, with more arguments and more substitutions."""
    for index in range(count):
        klass = f"vector{index}"
        if shape == "bench":
            yield f"_ZN3std{len(klass)}{klass}IiSaIiEE9push_backERKi"
        else:
            yield (f"_ZN7library6detail{len(klass)}{klass}INS_5tableIiEESaIS3_EE"
                   f"12emplace_backIJRKS3_RiEEERS3_DpOT_")


@row("vyn -C, mangled names", unit="symbol", size=2000, shapes=workload.SHAPES)
def demangle_symbols(folder, size, shape):
    text = "".join(f".globl {name}\n{name}:\n nop\n" for name in mangled_symbols(size, shape))
    return Job(["vyn", "-C", workload.assemble(folder, "mangled", text)], units=size)
