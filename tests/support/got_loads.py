"""Checks that every GOT load of a MIPS o32 shared library reaches its own symbol's word.

    python3 -m got_loads LIBRARY FUNCTION...

Each function starts with `.cpload $25` and then loads `%got(sN_I)` in order, where N is the
function's number and I counts its loads. A word of the primary GOT's global area belongs to the
dynamic symbol that the GOT order gives it; any other word must carry a dynamic relocation
against the symbol. Prints how many loads reached the right word.
"""

import re
import subprocess
import sys


def run(*arguments):
    return subprocess.run(["kodrim", *arguments], check=True, capture_output=True,
                          text=True).stdout


def main(library, *functions):
    headers = run("-h", library)
    got = int(re.search(r"\.got\s+\S+\s+(\S+)", headers).group(1), 16)
    dynamic = run("-p", library)
    local_gotno = int(re.search(r"MIPS_LOCAL_GOTNO\s+(\S+)", dynamic).group(1), 16)
    gotsym = int(re.search(r"MIPS_GOTSYM\s+(\S+)", dynamic).group(1), 16)
    dynsym = [line.split()[-1] for line in run("-T", library).splitlines()
              if re.match(r"^[0-9a-f]{8} ", line)]
    relocated = {}
    for line in run("-R", library).splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] == "R_MIPS_REL32":
            relocated[int(fields[0], 16)] = fields[2]

    disassembly = run("-d", library)
    right = wrong = 0
    for function in functions:
        body = re.search(rf"^([0-9a-f]+) <{function}>:\n((?:.+\n)+)", disassembly, re.M)
        start = int(body.group(1), 16)
        lines = body.group(2).splitlines()
        lui = int(re.search(r"lui\s+gp,(\S+)", lines[0]).group(1), 16)
        addiu = int(re.search(r"addiu\s+gp,gp,(\S+)", lines[1]).group(1))
        gp = (start + (lui << 16) + addiu) & 0xffffffff
        number = function[1:]
        loads = [int(m.group(1)) for m in
                 (re.search(r"lw\s+v0,(-?\d+)\(gp\)", line) for line in lines) if m]
        for index, offset in enumerate(loads):
            address = (gp + offset) & 0xffffffff
            slot = (address - got) // 4 - local_gotno
            if address in relocated:
                symbol = relocated[address]
            elif 0 <= slot < len(dynsym) - gotsym + 1:
                symbol = dynsym[gotsym + slot - 1]
            else:
                symbol = None
            if symbol == f"s{number}_{index}":
                right += 1
            else:
                wrong += 1
    print(f"{right} loads right, {wrong} wrong")


if __name__ == "__main__":
    main(*sys.argv[1:])
