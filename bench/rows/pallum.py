"""The support library's hot paths, as the programs meet them: demangling every symbol."""
import workload
from harness import Job, row


def mangled_symbols(count):
    """Names of member templates of class templates, each with a substitution and a qualifier."""
    for index in range(count):
        klass = f"vector{index}"
        yield f"_ZN3std{len(klass)}{klass}IiSaIiEE9push_backERKi"


@row("vyn -C, mangled names", unit="symbol", size=2000)
def demangle_symbols(folder, size):
    text = "".join(f".globl {name}\n{name}:\n nop\n" for name in mangled_symbols(size))
    return Job(["vyn", "-C", workload.assemble(folder, "mangled", text)], units=size)
