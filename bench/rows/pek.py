"""The archiver beside its peer, on the archive of a large project."""
import archive_view
import workload
from harness import Comparison, Side, peer_row, run

LLVM_AR = "/usr/lib/llvm-14/bin/llvm-ar"
MEMBERS = 20_000


def listing(text):
    return text.splitlines()


@peer_row("pek t / llvm-ar t: list 20,000 members", [LLVM_AR], goal=0.5, shapes=workload.SHAPES)
def list_members(folder, shape):
    # The second shape's members have long names, kept in the archive's table of them.
    objects = (workload.small_objects(folder, MEMBERS) if shape == "bench"
               else workload.wide_objects(folder, MEMBERS))
    run(folder, "pek", "rcs", "library.a", *objects)
    run(folder, "pek", "rcs", "tenth.a", *objects[:MEMBERS // 10])
    run(folder, "pek", "rcs", "one.a", objects[0])

    def check(folder):
        ours = listing((folder / "ours.out").read_text())
        if ours != objects:
            return "our listing is not the members, in order"
        return None if ours == listing((folder / "peer.out").read_text()) else "the listings differ"

    def side(label, program, archive="library.a"):
        return Side(label, [program, "t", archive], [program, "t", "one.a"])

    return Comparison(side("ours", "pek"), side("peer", LLVM_AR), check,
                      tenth=side("tenth", "pek", "tenth.a"))


@peer_row("pek rcs / llvm-ar rcs: opening 20,000 members", [LLVM_AR, "strace"], goal=1.0,
          shapes=workload.SHAPES)
def open_members(folder, shape):
    objects = (workload.small_objects(folder, MEMBERS) if shape == "bench"
               else workload.wide_objects(folder, MEMBERS))
    one = objects[0]

    def check(folder):
        return archive_view.difference(folder, objects)

    def side(label, program, members=objects):
        return Side(label, [program, "rcs", f"{label}.a", *members],
                    [program, "rcs", f"{label}.trivial.a", one])

    return Comparison(side("ours", "pek"), side("peer", LLVM_AR), check,
                      tenth=side("tenth", "pek", objects[:MEMBERS // 10]), measure="opens",
                      inputs=objects, outputs=("ours.a", "peer.a"))
