"""The code that `yrc` makes, beside the code that the compiler proper makes on its own at the same
ISA: the same sources compiled by clang alone, assembled by our `as` and linked by `yrc` with the
same run time.  The figures are the simulated instructions of a run and the bytes of .text, of the
whole program and of the program's own objects, at -O2 big-endian in full and at every other level
and byte order as the worst of them.

The compiler's own code leaves the hazards of HI and LO to the assembler, and the simulator stops
a run at one.  Where its program stops, the simulated figure is ours beside our run less the nops
that our compilation adds to the compiler's code, each as often as the run passes it.  Beside the
nops that remain, the row counts the hazards in the compiler's own objects that the ISA needs kept:
a write of HI or LO one or two instructions after a read of them in the straight text.
"""
import re

import harness
from harness import Comparison, Side, peer_row
from rows import sim

CLANG_TARGETS = {
    "32": ["--target=mips-linux-gnu", "-march=mips2", "-mfpxx", "-mno-odd-spreg"],
    "n32": ["--target=mips64-linux-gnuabin32", "-march=mips3"],
    "64": ["--target=mips64-linux-gnuabi64", "-march=mips3"],
}
# Directives of a newer assembler that mean nothing to the code.
FOREIGN_DIRECTIVE = re.compile(r"^\s*\.(nan|module|addrsig|addrsig_sym)\b|^\s*\.set\s+nomicromips\b")
INSTRUCTION = re.compile(r"^ *([0-9a-f]+):\t[0-9a-f]{8} \t(\S+)", re.M)
TRACED = re.compile(r"^insn: +\S+ +0x([0-9a-f]+) ", re.M)
BRANCH = re.compile(r"^(b|j)")
HI_LO_WRITE = re.compile(r"^(d?multu?|d?divu?|mthi|mtlo)$")
COPROCESSOR_MOVES = {"mtc1", "mfc1", "dmtc1", "dmfc1", "ctc1", "cfc1"}
# What the compiler itself keeps one instruction from a use.
DELAYED_WRITES = COPROCESSOR_MOVES | {"c.f.s", "c.un.s", "c.eq.s", "c.ueq.s", "c.olt.s", "c.ult.s",
                                      "c.ole.s", "c.ule.s", "c.f.d", "c.un.d", "c.eq.d", "c.ueq.d",
                                      "c.olt.d", "c.ult.d", "c.ole.d", "c.ule.d"}
TEXT_SIZE = re.compile(r"^ +\d+ \.text +([0-9a-f]+) ", re.M)


# Many small functions over tables and words of data in several files, calling across them: the
# shape of a library of checksums and ciphers.
def mixing_sources(files=4, functions=12):
    sources = {}
    for file in range(files):
        lines = ["extern unsigned table[64];", "extern unsigned long long state[8];"]
        for index in range(functions):
            name = f"mix_{file}_{index}"
            callee = f"mix_{(file + 1) % files}_{index - 1}" if index else None
            if callee:
                lines.append(f"unsigned {callee}(unsigned, unsigned);")
            body = [f"  unsigned x = a ^ table[(b + {index}) & 63], y = b + {index * 7 + 1}u;",
                    f"  for (int round = 0; round < {2 + index % 3}; ++round) {{",
                    f"    x = (x << {1 + index % 13} | x >> {31 - index % 13}) + y * {3 + 2 * index}u;",
                    f"    y ^= x / {index + 3}u + (unsigned)(state[round & 7] >> {index % 29});",
                    "  }",
                    f"  state[{index % 8}] += (unsigned long long)x * y;"]
            if callee:
                body.append(f"  if (x & 1) x += {callee}(y, x % 251u);")
            lines += [f"unsigned {name}(unsigned a, unsigned b) {{", *body, "  return x ^ y;", "}"]
        sources[f"mix{file}.c"] = "\n".join(lines) + "\n"
    calls = "\n".join(f"    check = check * 33u + mix_{file}_{functions - 1}(check, round);"
                      for file in range(files))
    sources["main.c"] = f"""#include <stdio.h>
unsigned table[64];
unsigned long long state[8];
{"".join(f"unsigned mix_{file}_{functions - 1}(unsigned, unsigned);" for file in range(files))}
int main(void) {{
  for (int i = 0; i < 64; ++i) table[i] = (unsigned)i * 2654435761u;
  unsigned check = 1;
  for (int round = 0; round < 40; ++round) {{
{calls}
  }}
  printf("%08x %016llx\\n", check, state[3]);
  return 0;
}}
"""
    return sources


SHAPES = {
    "kernels": lambda: {"kernels.c": sim.KERNELS.replace("ROUNDS", "4")},
    "mixing": mixing_sources,
}


def run_text(folder, *command):
    return harness.process(command, cwd=folder, check=True, capture_output=True, text=True).stdout


def build_ours(folder, stem, sources, options):
    objects = []
    for name in sources:
        objects.append(f"{stem}.{name}.o")
        run_text(folder, "yrc", *options, "-c", name, "-o", objects[-1])
    run_text(folder, "yrc", *options, "-T", "sim.lds", *objects, "-o", stem)
    return objects


def build_compilers_own(folder, stem, sources, abi, order, level):
    includes = run_text(folder, "yrc", f"-mabi={abi}", "-print-file-name=include").strip()
    resource = run_text(folder, "clang", "-print-resource-dir").strip()
    target = CLANG_TARGETS[abi]
    # The text names no ISA of its own, and the assembler's default for o32 is older.
    march = target[1]
    if order == "EL":
        target = [target[0].replace("mips64", "mips64el").replace("mips-", "mipsel-"), *target[1:]]
    objects = []
    for name in sources:
        text = run_text(folder, "clang", *target, "-mno-abicalls", "-fno-pic", "-mno-gpopt", level,
                        "-S", "-nostdinc", "-isystem", includes, "-isystem", f"{resource}/include",
                        name, "-o", "-")
        kept = "".join(line + "\n" for line in text.splitlines()
                       if not FOREIGN_DIRECTIVE.match(line))
        (folder / f"{stem}.{name}.s").write_text(kept)
        objects.append(f"{stem}.{name}.o")
        run_text(folder, "yrc", f"-mabi={abi}", f"-{order}", march, "-c", f"{stem}.{name}.s",
                 "-o", objects[-1])
    run_text(folder, "yrc", f"-mabi={abi}", f"-{order}", march, "-T", "sim.lds", *objects, "-o",
             stem)
    return objects


def text_bytes(folder, path):
    return int(TEXT_SIZE.search(run_text(folder, "kodrim", "-h", path))[1], 16)


def simulate(folder, program):
    """What the program prints and the instructions it runs, or None where it stops early."""
    done = harness.process(["simrun", "--profile-insn", program], cwd=folder, capture_output=True,
                           text=True)
    count = re.search(r"Total: ([\d,]+) insns", done.stdout)
    if done.returncode != 0 or not count:
        return done.stdout.split("Summary profiling")[0], None
    return done.stdout.split("Summary profiling")[0], int(count[1].replace(",", ""))


def padding_nops(folder, program):
    """The nops that our compilation adds to the compiler's code, by kind: before a write of HI or
    LO, or before the branch whose delay slot writes them; and in the delay slot of a call, return
    or jump out of the function whose move to or from the floating-point unit went back before it.
    The compiler's own nops stand after such moves, and in slots it could not fill."""
    # Runs of nops are zeros, which the listing skips unless asked.
    listing = run_text(folder, "kodrim", "-d", "-z", program)
    code = [(int(address, 16), mnemonic) for address, mnemonic in INSTRUCTION.findall(listing)]
    padding = {"HI/LO": set(), "slot": set()}
    in_slot = [False] * len(code)
    for index in range(1, len(code)):
        in_slot[index] = not in_slot[index - 1] and BRANCH.match(code[index - 1][1]) is not None
    for index, (address, mnemonic) in enumerate(code):
        if mnemonic != "nop":
            continue
        if in_slot[index]:
            if index >= 2 and code[index - 2][1] in COPROCESSOR_MOVES:
                padding["slot"].add(address)
            continue
        end = index
        while end < len(code) and code[end][1] == "nop" and not in_slot[end]:
            end += 1
        writes = end < len(code) and (HI_LO_WRITE.match(code[end][1]) or (
            BRANCH.match(code[end][1]) and end + 1 < len(code) and
            HI_LO_WRITE.match(code[end + 1][1])))
        first = index == 0 or code[index - 1][1] != "nop" or in_slot[index - 1]
        own = first and index > 0 and code[index - 1][1] in DELAYED_WRITES
        if writes and not own:
            padding["HI/LO"].add(address)
    return padding


def own_hazards(folder, objects):
    """Writes of HI or LO within two instructions after a read of them in the objects' text."""
    count = 0
    for name in objects:
        listing = run_text(folder, "kodrim", "-d", "-z", name)
        mnemonics = [mnemonic for _, mnemonic in INSTRUCTION.findall(listing)]
        for index, mnemonic in enumerate(mnemonics):
            if HI_LO_WRITE.match(mnemonic) and any(
                    m in ("mfhi", "mflo") for m in mnemonics[max(0, index - 2):index]):
                count += 1
    return count


def passes_over(folder, program, addresses):
    # The trace goes to the error stream.
    trace = harness.process(["simrun", "--trace-insn", program], cwd=folder, capture_output=True,
                            text=True).stderr
    mask = (1 << 32) - 1
    wanted = {address & mask for address in addresses}
    return sum(1 for address in TRACED.findall(trace) if int(address, 16) & mask in wanted)


def shape_figures(folder, shape, abi="n32", order="EB", level="-O2"):
    sources = SHAPES[shape]()
    for name, text in sources.items():
        (folder / name).write_text(text)
    options = [f"-mabi={abi}", f"-{order}", level, "-w"]
    ours_objects = build_ours(folder, f"ours_{shape}", sources, options)
    own_objects = build_compilers_own(folder, f"own_{shape}", sources, abi, order, level)
    ours, own = f"ours_{shape}", f"own_{shape}"
    printed, our_count = simulate(folder, ours)
    own_printed, own_count = simulate(folder, own)
    padding = padding_nops(folder, ours)
    stopped = own_count is None
    if stopped:
        own_count = our_count - passes_over(folder, ours, set().union(*padding.values()))
    elif own_printed != printed:
        raise RuntimeError(f"{shape}: {printed!r} beside {own_printed!r}")
    texts = [(text_bytes(folder, ours), text_bytes(folder, own)),
             (sum(text_bytes(folder, name) for name in ours_objects),
              sum(text_bytes(folder, name) for name in own_objects))]
    counts = {kind: len(nops) for kind, nops in padding.items()}
    counts["own HI/LO"] = sum(len(padding_nops(folder, name)["HI/LO"]) for name in ours_objects)
    counts["own hazards"] = own_hazards(folder, own_objects)
    return our_count, own_count, texts, counts, stopped


def line(name, ours, peer, goal):
    figure = ours / peer
    return (f"{name:<58}{ours:>14,}{peer:>14,}{figure:>14.3f}{goal:>14g}", figure)


# Beside -O2 big-endian, whose figures the row shows in full.
OTHER_VARIANTS = [(order, level) for order in ("EB", "EL") for level in ("-O1", "-O2", "-O3", "-Os")
                  if (order, level) != ("EB", "-O2")]


def compiled_code(folder):
    def figures(folder):
        lines, worst = [], 0
        for shape, abi in ((shape, abi) for abi in CLANG_TARGETS for shape in SHAPES):
            our_count, own_count, texts, padding, stopped = shape_figures(folder, shape, abi)
            beside = " (theirs: ours less padding)" if stopped else ""
            nops = f"{padding['HI/LO']} HI/LO, {padding['slot']} slot padding"
            own = f"{padding['own HI/LO']} padded of {padding['own hazards']} hazards"
            rows = [(f"  {abi} {shape}: simulated{beside}", our_count, own_count),
                    (f"  {abi} {shape}: .text, whole ({nops})", *texts[0]),
                    (f"  {abi} {shape}: .text, own objects ({own})", *texts[1])]
            # The worst figure of the other variants, with the variant that gives it.
            other = None
            for order, level in OTHER_VARIANTS:
                counts = shape_figures(folder, shape, abi, order, level)
                for ours, peer in ((counts[0], counts[1]), *counts[2]):
                    if other is None or ours / peer > other[1] / other[2]:
                        other = (f"-{order} {level}", ours, peer)
            rows.append((f"  {abi} {shape}: worst of the others ({other[0]})", *other[1:]))
            for name, ours, peer in rows:
                text, figure = line(name, ours, peer, GOAL)
                lines.append(text)
                worst = max(worst, figure)
        return lines, worst

    return Comparison(Side("ours", [], []), Side("peer", [], []), check=lambda folder: None,
                      measure="own", figures=figures)


GOAL = 1.01
peer_row("yrc / clang alone: simulated instructions and .text", ["clang"], goal=GOAL)(compiled_code)
