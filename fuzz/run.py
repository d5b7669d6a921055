"""Runs each fuzzer for a while over its own corpus, seeded from the build's own outputs.

usage: run.py BUILD FUZZ_BUILD [NAME...]    (only the fuzzers whose names hold one of the texts)

The corpora live in FUZZ_BUILD/corpus/<fuzzer>; the seeds are the objects, archives and programs
that the test suite's build left in BUILD, and those that its programs make here in
FUZZ_BUILD/seeds: objects of every ABI, byte order and kind of debugging information, archives,
executables, assembly sources, linker scripts and blocks of code, and archives whose member
sizes, name tables and index counts disagree with the bytes present.  FUZZ_SECONDS (default 60)
bounds each run.
"""
import fcntl
import hashlib
import os
import pathlib
import shutil
import struct
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent


# A session of the tracing agent: definitions, a run that arrives at the tracepoint, then frames
# selected, read and uploaded.
TRACE_SESSION = """QTinit
QTDP:1:1000:E:2:0:X5,2601022700-
QTDP:-1:1000:RffM-1,1000,10X8,2602220419162700-
QTDP:-1:1000:SR1
QTDV:1:5:0:636f756e74
QTro:1000,1100
QTStart
!1000
!1004
!1008
!1000
QTStop
qTStatus
QTFrame:0
QTFrame:pc:1000
QTFrame:tdp:1
QTFrame:range:1000:1004
QTFrame:outside:1000:1004
qTV:1
qTBuffer:0,40
qTfP
qTfV
QTFrame:ffffffff
"""


# Replies for fuzz_remote_replies: the exchange it plays (its first byte), then a stub's packets;
# a number stands for a plain byte before them (the register of a one-register exchange).
REMOTE_REPLIES = [
    (0, b"T05thread:p2b.3;25:0020018000000000;watch:80010000;core:1;"),  # a layout made mid-parse
    (0, b"W00;process:2a"), (0, b"S0* 5"),
    (1, b"PacketSize=4000;qXfer:features:read+;QStartNoAckMode+;multiprocess+"),
    (2, b"Fwrite,1,80010000,5"), (2, b"Fopen,80010000/8,201,1a4"), (2, b"Fread,3,80010000,-5"),
    (3, b"m<target version=\"1.0\"/>"), (4, b"OK"), (5, b"$%Stop:T05thread:2;#00"),
    (6, b"p2a.-1"), (7, b"QC2b"), (8, b"qSymbol:6d61696e"), (9, b"Text=10;Data=10;Bss=10"),
    # Register blocks: short (the rest by "p"), "x"-marked, run-length, odd, then "p" replies of
    # every shape: unavailable, longer than any register, a lone digit, refused, not supported.
    (10, b"0011xx22", b"xx", b"0123456789abcdef0123456789abcdef0123", b"123", b"E01", b""),
    (10, b"0* z", b"0* ~", b"00112233"), (10, b"xxxxxxxx0* !x* !"), (10, b"0123456789abc"),
    (10, b"Tgarbled", b"E02"), (11, 37, b"00000000", b"8001002"), (11, 37, b"xx0011", b"x"),
    (11, 0, b"0" * 2000), (12, b"00112233", b"", b"E03", b"OK"), (12, b"0* \x9f", b"OK", b""),
    (13, 37, b"E04"), (13, 37, b"", b"OK"), (13, 90, b"", b""),
]


def remote_reply_seeds(fuzz_build):
    folder = fuzz_build / "seeds" / "remote_replies"
    folder.mkdir(parents=True, exist_ok=True)
    found = []
    for number, (exchange, *items) in enumerate(REMOTE_REPLIES):
        stream = b""
        for item in items:
            if isinstance(item, int):
                stream += bytes([item])
            else:
                # The "+" acknowledges whatever the debugger sent first; a receiver skips it.
                stream += b"+$" + item + b"#" + b"%02x" % (sum(item) & 0xFF)
        found.append(folder / f"{number:02}")
        found[-1].write_bytes(bytes([exchange, 3]) + stream + b"+")
    return found


# The assembler's options, with the bits that select them in the first byte of fuzz_assembler's
# input; fuzz_simulator takes the byte order in its first bit and the ABI in the next two.
ABIS = [("-32", 0), ("-n32", 1), ("-64", 2)]
ORDERS = [("-EB", 0), ("-EL", 4)]
DEBUGGING = [([], 0), (["-g"], 0x08), (["--gstabs"], 0x10), (["-mdebug"], 0x18)]
ASSEMBLY = ["examples/hand/hello.s", "examples/rom/boot.s", "fuzz/good_object.s"]
PROGRAMS = ["examples/library/sum.c", "examples/debug/primes.c",
            "tests/support/programs/inlined_call.c"]
SCRIPTS = ["examples/rom/rom.lds", "tests/support/overlays/ov.ld"]


def quiet(command, **options):
    """Runs one of the build's programs; what it makes is a seed only if it succeeded."""
    return subprocess.run([str(word) for word in command], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, **options).returncode == 0


def elf_section(image, wanted):
    """The contents of the named section of an ELF object, or nothing."""
    if image[:4] != b"\x7fELF":
        return b""
    wide, order = image[4] == 2, "<" if image[5] == 1 else ">"
    header = struct.Struct(order + ("IIQQQQIIQQ" if wide else "IIIIIIIIII"))
    shoff, = struct.unpack_from(order + ("Q" if wide else "I"), image, 0x28 if wide else 0x20)
    shentsize, shnum, shstrndx = struct.unpack_from(order + "HHH", image, 0x3a if wide else 0x2e)
    sections = [header.unpack_from(image, shoff + i * shentsize) for i in range(shnum)]
    names = sections[shstrndx][4]
    for name, _, _, _, offset, size, *_ in sections:
        if image[names + name:image.index(b"\0", names + name)] == wanted:
            return image[offset:offset + size]
    return b""


def archive_members(archive):
    """The position, name field and size of each member header of an ordinary archive."""
    found, position = [], 8
    while position + 60 <= len(archive):
        size = int(archive[position + 48:position + 58].split()[0])
        found.append((position, archive[position:position + 16], size))
        position += 60 + size + size % 2
    return found


def with_field(archive, position, width, text):
    """The archive with the header field at `position` replaced, blank-padded to `width`."""
    return archive[:position] + text.ljust(width) + archive[position + width:]


def damaged_archives(archive):
    """Archives whose headers, name table and index promise other bytes than they hold."""
    members = archive_members(archive)
    special = {field.strip(): (position, field, size) for position, field, size in members
               if field.strip() in (b"/", b"/SYM64/", b"//")}
    ordinary = [member for member in members if member[1].strip() not in special]
    index = special.get(b"/") or special.get(b"/SYM64/")
    table = special.get(b"//")
    damaged = {}
    for label, (position, _, size) in (("first", ordinary[0]), ("last", ordinary[-1])):
        for claim in (size + 1, size * 4 + 1000, 10 ** 9, 9999999999):
            damaged[f"size-{label}-{claim}"] = with_field(archive, position + 48, 10, b"%d" % claim)
        damaged[f"cut-{label}"] = archive[:position + 60 + size // 2]
        damaged[f"cut-{label}-header"] = archive[:position + 30]
    if table:
        position, _, size = table
        damaged["names-long"] = with_field(archive, position + 48, 10, b"%d" % (len(archive) * 2))
        damaged["names-short"] = with_field(archive, position + 48, 10, b"%d" % (size // 2))
        damaged["names-unended"] = archive.replace(b"/\n", b"xx", 1)
        for position, field, _ in ordinary:
            if field.startswith(b"/"):
                damaged["names-offset"] = with_field(archive, position, 16, b"/%d" % (size + 7))
                break
    if index:
        position, field, size = index
        width = 8 if field.strip() == b"/SYM64/" else 4
        start = position + 60
        count = int.from_bytes(archive[start:start + width], "big")
        for label, claim in (("count-more", count + 1), ("count-huge", 2 ** (8 * width - 1)),
                             ("count-none", 0), ("count-fits-size", size // width)):
            damaged[f"index-{label}"] = (archive[:start] + claim.to_bytes(width, "big") +
                                         archive[start + width:])
        first = start + width
        for label, offset in (("past-end", len(archive) + 60), ("odd", 9), ("inside", start + 2)):
            damaged[f"index-offset-{label}"] = (archive[:first] + offset.to_bytes(width, "big") +
                                                archive[first + width:])
        damaged["index-size"] = with_field(archive, position + 48, 10, b"%d" % (size + 4096))
    return damaged


def made_seeds(build, fuzz_build):
    """Objects, sources and code made by the build's own programs, by kind; made once. Fuzzers
    started side by side take turns, so that the first makes them and the others find them whole."""
    fuzz_build.mkdir(parents=True, exist_ok=True)
    with open(fuzz_build / "seeds.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return make_seeds(build, fuzz_build)


def make_seeds(build, fuzz_build):
    folder = fuzz_build / "seeds"
    programs = build / "bin"
    kinds = {kind: folder / kind for kind in ("objects", "assembly", "scripts", "code")}
    if (folder / "complete").exists():
        return {kind: sorted(path.iterdir()) for kind, path in kinds.items()}
    for path in kinds.values():
        shutil.rmtree(path, ignore_errors=True)
        path.mkdir(parents=True)
    objects = kinds["objects"]
    for source in ASSEMBLY:
        for (abi, abi_choice), (order, order_choice), (debug, debug_choice) in (
                (a, o, d) for a in ABIS for o in ORDERS for d in DEBUGGING):
            text = (SOURCE / source).read_bytes()
            name = f"{pathlib.Path(source).stem}{abi}{order}{''.join(debug)}"
            choice = abi_choice | order_choice | debug_choice
            (kinds["assembly"] / name).write_bytes(bytes([choice]) + text)
            object = objects / f"{name}.o"
            if not quiet([programs / "as", abi, order, *debug, "-o", object, SOURCE / source]):
                continue
            little = order == "-EL"
            emulation = (f"elf{64 if abi == '-64' else 32}{'l' if little else 'b'}tsmip"
                         f"{'n32' if abi == '-n32' else ''}")
            quiet([programs / "jov", "-m", emulation, "-o", objects / name, object])
            if not debug:
                (kinds["code"] / name).write_bytes(
                    bytes([little | abi_choice << 1]) + elf_section(object.read_bytes(), b".text"))
    members = sorted(objects.glob("*.o"))[:6]
    quiet([programs / "pek", "rcs", objects / "library.a", *members])
    quiet([programs / "pek", "rcS", objects / "unindexed.a", *members])
    wide = sorted(objects.glob("*-64*.o"))[:3]
    quiet([programs / "pek", "rcs", objects / "wide.a", *wide])
    for name in ("library.a", "unindexed.a", "wide.a"):
        if (objects / name).exists():
            for label, damaged in damaged_archives((objects / name).read_bytes()).items():
                (objects / f"{pathlib.Path(name).stem}-{label}.a").write_bytes(damaged)
    for program in PROGRAMS:
        name = pathlib.Path(program).stem
        for abi, (_, abi_choice) in zip(("-mabi=32", "-mabi=n32", "-mabi=64"), ABIS):
            quiet([programs / "yrc", "-g", "-O1", "-c", abi, "-o", objects / f"{name}{abi}.o",
                   SOURCE / program])
            assembly = kinds["assembly"] / f"{name}{abi}.s"
            if quiet([programs / "yrc", "-S", "-O1", abi, "-o", assembly, SOURCE / program]):
                assembly.write_bytes(bytes([abi_choice]) + assembly.read_bytes())
        quiet([programs / "yrc", "-g", "-T", "sim.lds", "-o", objects / name, SOURCE / program])
    for script in SCRIPTS:
        shutil.copy(SOURCE / script, kinds["scripts"])
    for script in sorted((build / "mips64-kaldrunex" / "lib" / "jovscripts").glob("*")):
        shutil.copy(script, kinds["scripts"])
    if any(objects.iterdir()):
        (folder / "complete").touch()
    return {kind: sorted(path.iterdir()) for kind, path in kinds.items()}


def seeds(build, fuzzer, fuzz_build):
    if fuzzer == "fuzz_remote_replies":
        return remote_reply_seeds(fuzz_build)
    if fuzzer in ("fuzz_demangle", "fuzz_expressions", "fuzz_trace_agent"):
        return []
    made = made_seeds(build, fuzz_build)
    if fuzzer == "fuzz_assembler":
        return made["assembly"]
    if fuzzer == "fuzz_linker_scripts":
        return made["scripts"]
    if fuzzer == "fuzz_simulator":
        return made["code"]
    found = []
    for pattern in ("*.o", "*.a"):
        found += sorted(build.rglob(pattern))[:200]
    return found + made["objects"]


def main(argv):
    build, fuzz_build = pathlib.Path(argv[1]).resolve(), pathlib.Path(argv[2]).resolve()
    wanted = argv[3:]
    seconds = os.environ.get("FUZZ_SECONDS", "60")
    status = 0
    for fuzzer in sorted((fuzz_build / "fuzz").glob("fuzz_*")):
        if wanted and not any(text in fuzzer.name for text in wanted):
            continue
        corpus = fuzz_build / "corpus" / fuzzer.name
        corpus.mkdir(parents=True, exist_ok=True)
        if fuzzer.name == "fuzz_trace_agent":
            (corpus / "seed-session").write_text(TRACE_SESSION)
        for seed in seeds(build, fuzzer.name, fuzz_build):
            # Named for the path, the same on every run, so that seeds do not pile up.
            origin = build if seed.is_relative_to(build) else fuzz_build
            name = hashlib.sha1(str(seed.relative_to(origin)).encode()).hexdigest()[:16]
            shutil.copy(seed, corpus / f"seed-{name}")
        print(f"== {fuzzer.name}", flush=True)
        result = subprocess.run([str(fuzzer), f"-max_total_time={seconds}", "-max_len=65536",
                                 "-rss_limit_mb=2048", "-timeout=10", str(corpus)],
                                cwd=fuzz_build)
        status |= result.returncode != 0
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
