"""What a row of the benchmark is written with:

    @row("vyn: list symbols", unit="symbol", goal=3000, size=2000)
    def list_symbols(folder, size):
        program = workload.executable(folder, size)
        return Job(["vyn", program], units=size)

and on the standard workload's two shapes, each reported, the worse being the row's figure:

    @row("vyn: list symbols", unit="symbol", goal=3000, size=2000, shapes=workload.SHAPES)
    def list_symbols(folder, size, shape):
        program = workload.executable(folder, size, shape)
        return Job(["vyn", program], units=size * workload.symbols(shape))
"""
import contextlib
import re
import subprocess
import threading
from dataclasses import dataclass
from typing import Callable

ROWS = []
BUILD = None  # The build folder; its programs are on PATH.


@dataclass
class Job:
    """The command to measure.  It is run more than once, in the workload's folder."""
    command: list
    units: int
    memory_limit: int = 0


@dataclass
class Row:
    name: str
    prepare: Callable
    unit: str
    size: int = 1
    goal: int | Callable | None = None  # Host instructions for each unit.
    scales: bool = True  # If not, the whole cost of one run is reported.
    # Where a row names shapes of input, its workload is made in each, by prepare(folder, size,
    # shape); each is reported, and the row's own figures are the worst of them.
    shapes: tuple = ()


def row(name, **properties):
    return lambda prepare: ROWS.append(Row(name, prepare, **properties))


class Machine:
    """The rows are measured side by side, but a wall time is only ours where nothing else of the
    bench runs beside it: the processes of the other rows share the machine, and a measure of wall
    time takes it alone, waiting for those running to end and starting no more until it is done."""

    def __init__(self):
        self._changed = threading.Condition()
        self._sharing = 0
        self._waiting_alone = 0
        self._alone = False

    @contextlib.contextmanager
    def shared(self):
        with self._changed:
            self._changed.wait_for(lambda: not self._alone and not self._waiting_alone)
            self._sharing += 1
        try:
            yield
        finally:
            with self._changed:
                self._sharing -= 1
                self._changed.notify_all()

    @contextlib.contextmanager
    def alone(self):
        with self._changed:
            self._waiting_alone += 1
            self._changed.wait_for(lambda: not self._alone and not self._sharing)
            self._waiting_alone -= 1
            self._alone = True
        try:
            yield
        finally:
            with self._changed:
                self._alone = False
                self._changed.notify_all()


MACHINE = Machine()


def process(command, **options):
    """subprocess.run, sharing the machine with the other rows' processes."""
    with MACHINE.shared():
        return subprocess.run(list(map(str, command)), **options)


def run(folder, *command):
    process(command, cwd=folder, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)


def count_instructions(folder, *command):
    run(folder, "valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null",
        "--log-file=valgrind.log", *command)
    count = re.search(r"I +refs: +([\d,]+)", (folder / "valgrind.log").read_text())
    return int(count[1].replace(",", ""))


def memory_for(folder, files, factor):
    """A memory limit of `factor` times the files' size, plus 32 MB."""
    return factor * sum((folder / name).stat().st_size for name in files) + (32 << 20)


@dataclass
class Side:
    """One program's part in a comparison with a peer: its command on the workload and on a trivial
    input, whose count is the program's start-up.  What the workload's run prints is kept in
    `{label}.out` for the row's check."""
    label: str
    command: list
    trivial: list


@dataclass
class Comparison:
    ours: Side
    peer: Side
    check: Callable  # check(folder) is None when the two outputs agree, else what differs.
    units: int = 0  # Set where the goal is host instructions for each unit, not a ratio.
    # Our side on a tenth of the workload, made in the same folder: the row then reports our
    # growth, the cost of the whole over the cost of the tenth, which is 10 where work is linear.
    tenth: Side | None = None
    # "instructions"; "native": the least wall time of interleaved runs and the peak memory, each
    # ours over the peer's, the larger being the figure; or "opens": how often the files named in
    # `inputs` are opened, ours over the peer's; or "own": the row's `figures(folder)` gives its
    # lines and its figure, the worst of them.
    measure: str = "instructions"
    inputs: list | None = None
    outputs: tuple = ()  # Removed before each side's run for "opens", so that each starts afresh.
    processors: int = 0  # For a native measure: the processors both sides are kept to, if any.
    figures: Callable | None = None
    memory_goal: float | None = None  # For a native measure: the peak's own goal, if not the row's.


@dataclass
class PeerRow:
    name: str
    prepare: Callable  # prepare(folder) -> Comparison, or prepare(folder, shape) given shapes.
    peer_programs: list  # Absent ones make the row say so, and pass.
    goal: float
    shapes: tuple = ()  # As for a Row: each is measured, and the worst figure is the row's.


PEER_ROWS = []


def peer_row(name, peers, goal, shapes=()):
    return lambda prepare: PEER_ROWS.append(PeerRow(name, prepare, peers, goal, shapes))


def shape_label(name, shape):
    return f"{name} [{shape}]"


def count_with_children(folder, label, *command):
    """Host instructions of the command and of every process it starts, with its standard output
    kept in `{label}.out`."""
    logs = folder / f"{label}.valgrind"
    logs.mkdir()
    with open(folder / f"{label}.out", "wb") as output, open(folder / f"{label}.err", "wb") as errors:
        process(["valgrind", "--tool=cachegrind", "--cache-sim=no",
                 "--cachegrind-out-file=/dev/null", "--trace-children=yes",
                 f"--log-file={logs}/%p.log", *command],
                cwd=folder, check=True, stdin=subprocess.DEVNULL, stdout=output, stderr=errors)
    counts = [re.search(r"I +refs: +([\d,]+)", log.read_text()) for log in logs.glob("*.log")]
    return sum(int(count[1].replace(",", "")) for count in counts if count), len(counts)
