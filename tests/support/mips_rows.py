"""Every machine row of the 32-bit opcode table as a line of assembly, and the check of its word.

    python3 -m mips_rows source ROOT > rows.s      one line a row, each under the settings it needs
    python3 -m mips_rows check ROOT WORDS          WORDS: the assembled words, one a line

A row is checked by the word assembled from its line: the word must be an encoding of some row of
the same mnemonic. Rows that only the printers use (operands +D and +T) are left out.
"""
import pathlib
import re
import sys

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


if __name__ == "__main__":
    {"source": source, "check": check}[sys.argv[1]](*sys.argv[2:])
