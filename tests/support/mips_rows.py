"""Every machine row of the opcode tables as a line of assembly, and the check of its word.

    python3 -m mips_rows source ROOT > rows.s      one line a row, each under the settings it needs
    python3 -m mips_rows check ROOT WORDS          WORDS: the assembled words, one a line
    python3 -m mips_rows source16 ROOT > rows16.s  the same for MIPS16, a section a row
    python3 -m mips_rows check16 ROOT DUMP         DUMP: the output of kodrim -s
    python3 -m mips_rows disassemble ROOT          as and kodrim -d each machine's rows
    python3 -m mips_rows disassemble16 ROOT        the same for MIPS16
    python3 -m mips_rows macros ROOT > macros.s    every macro row with operands of each kind
    python3 -m mips_rows simulate ROOT             run each row of the MIPS sets alone

A row is checked by the word assembled from its line: the word must be an encoding of some row of
the same mnemonic. Rows that only the printers use (operands +D and +T) are left out.
"""
import itertools
import pathlib
import re
import subprocess
import sys
import textwrap

ROW = re.compile(r'^\{"([^"]+)", "([^"]*)", (0x[0-9a-f]+), (0x[0-9a-f]+), [^,]*, [^,]*, ([^}]*)\},')

# A value for each operand letter that every row accepts.
OPERANDS = {
    "z": "$0",
    **{c: "$f2" for c in "DSTRVWXYZQ"},
    "<": "3", ">": "35", "1": "1", "h": "1", "k": "1", "c": "1", "q": "1", "B": "1", "J": "1",
    "C": "1", "P": "1", "O": "1", "e": "1", "%": "1", "H": "1", "i": "4", "j": "4", "u": "4",
    "o": "4", "p": "8", "a": "0x100", "M": "$cc4", "N": "$cc4",
    "2": "1", "3": "1", "4": "1", "5": "1", "6": "1", "8": "1", "'": "1", "0": "1", ":": "1",
    "@": "1", "!": "1", "$": "1", "7": "$ac1", "9": "$ac1", "*": "$ac1", "&": "$ac1",
}
EXTENSION_OPERANDS = {
    "A": "2", "B": "3", "C": "3", "E": "34", "F": "3", "G": "33", "H": "3", "t": "$5", "x": "3",
    "X": "35", "p": "3", "P": "35", "s": "3", "S": "3", "Q": "5", "1": "1", "2": "1", "3": "1",
    "4": "1",
}

# The .set lines under which a membership's row is available.
ARCHES = {
    "LOONGSON_2E": "loongson2e", "LOONGSON_2F": "loongson2f", "LOONGSON": "loongson2f",
    "OCTEON": "octeon", "XLR": "xlr", "SB1": "sb1", "R3900": "r3900", "R4010": "r4010",
    "VR4100": "vr4100", "VR4111": "vr4111", "VR4120": "vr4120", "VR41XX": "vr4120",
    "VR5400": "vr5400", "VR5500": "vr5500", "VR54XX": "vr5400", "R4650": "r4650",
    "R10000": "r10000",
}
ASES = {"DSP": "dsp", "DSP64": "dsp", "DSPR2": "dspr2", "MT": "mt", "SMARTMIPS": "smartmips",
        "MIPS3D": "mips3d", "MDMX": "mdmx"}


def rows(root):
    folder = pathlib.Path(root) / "opcodes"
    for name in ("mips_rows_a_to_l.def", "mips_rows_m_to_z.def", "mips_rows_extensions.def"):
        for line in (folder / name).read_text().splitlines():
            found = ROW.match(line)
            if found:
                yield found.group(1), found.group(2), int(found.group(3), 16), \
                      int(found.group(4), 16), [t.strip() for t in found.group(5).split("|")]


GENERAL_REGISTERS = "bsrvdgtwUxEKG"


def operands(args):
    """General registers count up from $2, so that no two are the same."""
    text, i, register, previous = [], 0, 2, None
    while i < len(args):
        letter = args[i]
        if letter == "+":
            i += 1
            letter = "+" + args[i]
            # A size must fit the position before it.
            if letter in ("+F", "+G") and previous == "+A":
                text.append("33")
            else:
                text.append(EXTENSION_OPERANDS[args[i]])
        elif letter in "(),[]":
            text.append(letter)
        elif letter in GENERAL_REGISTERS:
            text.append(f"${register}")
            register += 1
        else:
            text.append(OPERANDS[letter])
        if letter not in "(),[]":
            previous = letter
        i += 1
    return "".join(text)


def settings(membership):
    lines = []
    arch = next((ARCHES[t] for t in membership if t in ARCHES), None)
    if arch and not any(t.startswith("I") for t in membership):
        lines.append(f".set arch={arch}")
    elif "SMARTMIPS" in membership:
        lines.append(".set mips32r2")
    else:
        lines.append(".set mips64r2")
    lines += [f".set {ASES[t]}" for t in membership if t in ASES]
    return lines


def checked_rows(root):
    """MIPS16 rows of the 32-bit table need the MIPS16 extension for the whole file."""
    return [row for row in rows(root)
            if "+D" not in row[1] and "+T" not in row[1] and "MIPS16" not in row[4]]


def source(root):
    print("\t.set noreorder")
    for name, args, _, _, membership in checked_rows(root):
        print("\t.set push")
        for line in settings(membership):
            print("\t" + line)
        print(f"\t{name} {operands(args)}".rstrip())
        print("\t.set pop")


def check(root, words_file):
    words = [int(w, 16) for w in pathlib.Path(words_file).read_text().split()]
    encodings = {}
    for name, _, match, mask, _ in rows(root):
        encodings.setdefault(name, []).append((match, mask))
    checked = checked_rows(root)
    if len(words) < len(checked):
        print(f"{len(words)} words for {len(checked)} rows")
    bad = 0
    for (name, args, _, _, _), word in zip(checked, words):
        if not any(word & mask == match for match, mask in encodings[name]):
            print(f"{name} {operands(args)}: {word:08x}")
            bad += 1
    print(f"{len(checked)} rows, {bad} wrong")


MIPS16_ROW = re.compile(r'^    \{"([^"]+)", "([^"]*)", (0x[0-9a-f]+), (0x[0-9a-f]+), [^,]*, [^,]*, (\w+)\},')
MIPS16_OPERANDS = {
    "x": "$2", "y": "$3", "z": "$4", "v": "$2", "w": "$3", "Z": "$5", "X": "$8", "Y": "$9",
    "0": "$0", "S": "$sp", "R": "$ra", "P": "$pc", "6": "1", "e": "1", "a": "0x100",
    "l": "$31", "L": "$31", "m": "$31,8", "M": "$31,8", "<": "3", ">": "3", "[": "3", "]": "3",
    "4": "3", **{c: "8" for c in "58HWDjVCUkK"}, **{c: "1b" for c in "pqABE"},
}


def mips16_rows(root):
    text = (pathlib.Path(root) / "opcodes" / "mips16_opcodes.cc").read_text()
    for line in text.splitlines():
        found = MIPS16_ROW.match(line)
        if found:
            yield found.group(1), found.group(2), int(found.group(3), 16), \
                  int(found.group(4), 16), found.group(5)


def mips16_operands(args):
    return "".join(c if c in "()," else MIPS16_OPERANDS[c] for c in args)


def source16(root):
    for number, (name, args, _, _, level) in enumerate(mips16_rows(root)):
        print(f'\t.section .m16.{number},"ax"')
        print("\t.set mips16")
        print(f"\t.set {'mips64r2' if level in ('I3', 'I64') else 'mips32r2'}")
        print(f"1:\t{name} {mips16_operands(args)}".rstrip())


def check16(root, dump_file):
    contents, current = {}, None
    for line in pathlib.Path(dump_file).read_text().splitlines():
        found = re.match(r"Contents of section \.m16\.(\d+):", line)
        if found:
            current = int(found.group(1))
            contents[current] = ""
        elif current is not None and re.match(r" [0-9a-f]{4} ", line):
            contents[current] += "".join(line[6:41].split())
    encodings = {}
    rows16 = list(mips16_rows(root))
    for name, _, match, mask, _ in rows16:
        encodings.setdefault(name, []).append((match, mask))
    bad = 0
    for number, (name, args, _, _, _) in enumerate(rows16):
        halfwords = [int(contents.get(number, "")[i:i + 4], 16)
                     for i in range(0, len(contents.get(number, "")), 4)]
        if not halfwords:
            print(f"{name} {mips16_operands(args)}: no bytes")
            bad += 1
            continue
        first = halfwords[0]
        extended = first & 0xf800 == 0xf000 and name != "extend" and len(halfwords) > 1
        insn = halfwords[1] if extended else first
        # A jump through a register with nothing to fill its slot takes its compact form.
        forms = [insn, insn & ~0x80] if name in ("jr", "jalr", "j", "jal") else [insn]
        if not any(form & mask == match for form in forms for match, mask in encodings[name]):
            print(f"{name} {mips16_operands(args)}: {' '.join(f'{h:04x}' for h in halfwords)}")
            bad += 1
    print(f"{len(rows16)} rows, {bad} wrong")


# The ELF header has no machine code for these, so kodrim is told the machine.
PRINTER_MACHINES = {"r10000": "mips:10000"}


def machine_groups(root):
    groups = {}
    for row in checked_rows(root):
        lines = settings(row[4])
        machine = lines[0].split("=")[1] if "=" in lines[0] else lines[0].split()[1]
        groups.setdefault(machine, []).append((row, lines))
    return groups


def printed_mnemonics(machine, group, printer_machine):
    lines = ["\t.set noreorder"]
    for (name, args, _, _, _), settings_lines in group:
        lines += ["\t.set push", *("\t" + l for l in settings_lines),
                  f"\t{name} {operands(args)}".rstrip(), "\t.set pop"]
    pathlib.Path("group.s").write_text("\n".join(lines) + "\n")
    subprocess.run(["as", "-32", f"-march={machine}", "group.s", "-o", "group.o"], check=True)
    option = ["-m", printer_machine] if printer_machine else []
    dump = subprocess.run(["kodrim", "-d", *option, "group.o"], check=True, capture_output=True,
                          text=True).stdout
    found = re.findall(r"^ +[0-9a-f]+:\t([0-9a-f]{8}) \t(\S+)", dump, re.M)
    return [(int(word, 16), mnemonic) for word, mnemonic in found]


def disassemble(root):
    """A row prints as its own mnemonic under its machine, or as an earlier row that matches
    its word first; a row of a vendor or an extension prints as a bare word under the first
    MIPS machine."""
    table = list(rows(root))
    wrong, bare_wrong, total = 0, 0, 0
    for machine, group in machine_groups(root).items():
        printed = printed_mnemonics(machine, group, PRINTER_MACHINES.get(machine))
        if len(printed) < len(group):
            print(f"{machine}: {len(printed)} instructions for {len(group)} rows")
        plain = dict(printed_mnemonics(machine, group, "mips:3000"))
        for ((name, args, match, mask, membership), _), (word, mnemonic) in zip(group, printed):
            total += 1
            position = table.index((name, args, match, mask, membership))
            earlier = any(row[0] == mnemonic and word & row[3] == row[2]
                          for row in table[:position])
            if mnemonic != name and not earlier:
                print(f"{machine}: {name} {operands(args)}: {word:08x} printed as {mnemonic}")
                wrong += 1
            if not any(t.startswith("I") for t in membership) and plain[word] == name:
                print(f"mips:3000: {name} {operands(args)}: {word:08x} printed by name")
                bare_wrong += 1
    print(f"{total} rows, {wrong} wrong, {bare_wrong} named outside their machine")


COMPACT_JUMPS = {"jr": "jrc", "j": "jrc", "jalr": "jalrc", "jal": "jalrc"}


def disassemble16(root):
    """A named label marks each row's section as MIPS16 code for the printer. An EXTEND prefix
    with nothing after it prints as itself before the message that the rest is missing."""
    table = list(mips16_rows(root))
    lines = []
    for number, (name, args, _, _, level) in enumerate(table):
        lines += [f'\t.section .m16.{number},"ax"', "\t.set mips16",
                  f"\t.set {'mips64r2' if level in ('I3', 'I64') else 'mips32r2'}",
                  f"r{number}: 1:\t{name} {mips16_operands(args)}".rstrip()]
    pathlib.Path("rows16.s").write_text("\n".join(lines) + "\n")
    subprocess.run(["as", "-32", "rows16.s", "-o", "rows16.o"], check=True)
    dump = subprocess.run(["kodrim", "-d", "rows16.o"], check=True, capture_output=True,
                          text=True).stdout
    first = {int(number): (halfwords.split(), mnemonic) for number, halfwords, mnemonic in
             re.findall(r"^[0-9a-f]+ <r(\d+)>:\n +0:\t((?:[0-9a-f]{4} ?)*) *\t?([a-z0-9.]+)",
                        dump, re.M)}
    wrong = 0
    for number, (name, args, match, mask, _) in enumerate(table):
        halfwords, mnemonic = first.get(number, ([], ""))
        words = [int(h, 16) for h in halfwords] or [0]
        # An extended instruction is matched by its second halfword.
        insn = words[1] if len(words) > 1 and words[0] & 0xf800 == 0xf000 else words[0]
        earlier = any(row[0] == mnemonic and insn & row[3] == row[2] for row in table[:number])
        # A jump through a register with nothing to fill its slot takes its compact form.
        earlier = earlier or COMPACT_JUMPS.get(name) == mnemonic
        if mnemonic != name and not earlier:
            print(f"{name} {mips16_operands(args)}: {' '.join(halfwords)} printed as {mnemonic}")
            wrong += 1
    print(f"{len(table)} rows, {wrong} wrong")


MACRO = re.compile(r'^macro\("([^"]+)", "([^"]*)", ')

# Operands of each kind for the macro rows: small, large and symbolic values and addresses.
MACRO_OPERANDS = {
    "I": ["0", "1", "-1", "0x12345", "0x123456789", "x", "x+0x10000"],
    "A": ["x", "0x12345678", "x+0x8000", "0"],
    "o": ["4", "0x12345", "x"],
    "p": ["1b"], "a": ["x"], "C": ["0x123"], "k": ["5"], "+I": ["3"],
    "l": ["1.5", "0"], "L": ["1.5"], "f": ["1.5"], "F": ["1.5", "0"],
    **{c: ["$f2"] for c in "DSTV"},
}


def macros(root):
    folder = pathlib.Path(root) / "opcodes"
    print("\t.data\nx:\t.word 0\n\t.text\n1:")
    for name in ("mips_rows_a_to_l.def", "mips_rows_m_to_z.def", "mips_rows_extensions.def"):
        for line in (folder / name).read_text().splitlines():
            found = MACRO.match(line)
            if not found:
                continue
            letters = re.findall(r"\+.|.", found.group(2))
            register = 2
            kinds = []
            for letter in letters:
                if letter in "(),":
                    kinds.append([letter])
                elif letter in MACRO_OPERANDS:
                    kinds.append(MACRO_OPERANDS[letter])
                else:
                    kinds.append([f"${register}"])
                    register += 1
            for values in itertools.islice(itertools.product(*kinds), 8):
                print(f"\t{found.group(1)} {''.join(values)}".rstrip())


def simulate(root):
    """Each row of the MIPS instruction sets, assembled under the settings it needs, runs alone on
    the simulator; those it refuses as reserved instructions are named, each mnemonic once, in the
    order of the table, with the count of rows that run."""
    table = [row for row in checked_rows(root) if any(t.startswith("I") for t in row[4])]
    lines = ["\t.set noreorder"]
    for name, args, _, _, membership in table:
        lines += ["\t.set push", *("\t" + l for l in settings(membership)),
                  f"\t{name} {operands(args)}".rstrip(), "\t.set pop"]
    pathlib.Path("isa.s").write_text("\n".join(lines) + "\n")
    subprocess.run(["as", "-32", "isa.s", "-o", "isa.o"], check=True)
    words = subprocess.run(["section-bytes", "isa.o", ".text"], check=True, capture_output=True,
                           text=True).stdout.split()[:len(table)]
    pathlib.Path("isa.words").write_text("\n".join(words) + "\n")
    refused = subprocess.run(["simwords", "isa.words"], check=True, capture_output=True,
                             text=True).stdout.split()[::2]
    names = list(dict.fromkeys(table[int(position)][0] for position in refused))
    print(f"{len(table) - len(refused)} of {len(table)} rows run; refused:")
    print(textwrap.fill(" ".join(names), width=98))


if __name__ == "__main__":
    {"source": source, "check": check, "source16": source16,
     "check16": check16, "disassemble": disassemble,
     "disassemble16": disassemble16, "macros": macros, "simulate": simulate}[sys.argv[1]](*sys.argv[2:])
