"""What a row of the benchmark is written with:

    @row("vyn: list symbols", unit="symbol", goal=3000, size=2000)
    def list_symbols(folder, size):
        program = workload.executable(folder, size)
        return Job(["vyn", program], units=size)
"""
import re
import subprocess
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


def row(name, **properties):
    return lambda prepare: ROWS.append(Row(name, prepare, **properties))


def run(folder, *command):
    subprocess.run(list(map(str, command)), cwd=folder, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)


def count_instructions(folder, *command):
    run(folder, "valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null",
        "--log-file=valgrind.log", *command)
    count = re.search(r"I +refs: +([\d,]+)", (folder / "valgrind.log").read_text())
    return int(count[1].replace(",", ""))


def memory_for(folder, files, factor):
    """A memory limit of `factor` times the files' size, plus 32 MB."""
    return factor * sum((folder / name).stat().st_size for name in files) + (32 << 20)
