"""Measures the rows of bench/rows/ and prints a table.

usage: run.py BUILD [TEXT...]    (only the rows whose names hold one of the texts)

Each row's workload is made at two sizes, n and 4n, in each shape of input that the row names, and
the measured command is run under valgrind, which counts host instructions exactly.  The cost of a
unit is the difference between the two counts over the added units, so that start-up drops out.  A
row of several shapes is reported in each, and its own figures are the worst of them.  Then the rows of bench/rows/peers.py set
our programs beside their peers (see peers.py).  The status is 1 if a goal is missed.
"""
import concurrent.futures
import importlib
import os
import pathlib
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass

import harness
import peers

GROWTH_LIMIT = 4.6
MEGABYTE = 1 << 20
HERE = pathlib.Path(__file__).resolve().parent


@dataclass
class Measurement:
    job: harness.Job
    instructions: int
    seconds: float
    peak_bytes: int


def run_natively(job, folder):
    """The wall time and the peak memory.  time(1) is small; a child of Python would start large.
    The wait for a row that has the machine to itself is not part of the time."""
    with harness.MACHINE.shared():
        started = time.perf_counter()
        subprocess.run(["time", "-f", "%M", "-o", "peak", *map(str, job.command)], cwd=folder,
                       check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        seconds = time.perf_counter() - started
    return seconds, int((folder / "peak").read_text()) * 1024


def measure(row, size, shape=None):
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        job = row.prepare(folder, size) if shape is None else row.prepare(folder, size, shape)
        instructions = harness.count_instructions(folder, *job.command)
        return Measurement(job, instructions, *run_natively(job, folder))


@dataclass
class Figures:
    cost: float
    growth: float
    seconds: float  # Of the 4n run, as the peak is.
    peak_bytes: int
    memory_missed: bool


def figures_of(row, shape=None):
    small = measure(row, row.size, shape)
    if row.scales:
        large = measure(row, 4 * row.size, shape)
        cost = (large.instructions - small.instructions) / (large.job.units - small.job.units)
    else:
        large, cost = small, small.instructions / small.job.units
    memory_missed = bool(large.job.memory_limit and large.peak_bytes > large.job.memory_limit)
    return Figures(cost, large.instructions / small.instructions, large.seconds, large.peak_bytes,
                   memory_missed)


def evaluate(row):
    """The row's lines of the table, and whether it meets its goals. A row of several shapes has
    a line for each, then its own, of the worst cost, growth, wall time and peak among them."""
    goal = row.goal() if callable(row.goal) else row.goal
    if not row.shapes:
        return line_of(row.name, row, goal, figures_of(row))
    shaped = [(shape, figures_of(row, shape)) for shape in row.shapes]
    lines = [line_of(harness.shape_label(row.name, shape), row, goal, figures)[0]
             for shape, figures in shaped]
    worst = Figures(*(max(getattr(figures, field) for _, figures in shaped)
                      for field in ("cost", "growth", "seconds", "peak_bytes", "memory_missed")))
    line, met = line_of(row.name, row, goal, worst)
    return "\n".join([*lines, line]), met


def line_of(name, row, goal, figures):
    misses = []
    if goal and figures.cost > goal:
        misses.append("cost")
    if figures.growth > GROWTH_LIMIT:
        misses.append("growth")
    if figures.memory_missed:
        misses.append("memory")
    line = columns(name, row.unit, f"{figures.cost:,.0f}", f"{goal:,}" if goal else "-",
                   f"{figures.growth:.2f}" if row.scales else "-", f"{figures.seconds:.3f} s",
                   f"{figures.peak_bytes / MEGABYTE:.1f} MB")
    return line + (f"  MISSED: {', '.join(misses)}" if misses else ""), not misses


NAME_WIDTH = 36


def columns(name, unit, *figures):
    return f"{name:<{NAME_WIDTH}} {unit:<12}" + "".join(f"{figure:>12}" for figure in figures)


def main(build, *texts):
    harness.BUILD = build = pathlib.Path(build).resolve()
    os.environ["PATH"] = f"{build}/bin:{build}/tests/bin:{HERE.parent}/tests/support/bin:/usr/bin:/bin"
    sys.dont_write_bytecode = True
    for module in sorted((HERE / "rows").glob("*.py")):
        importlib.import_module(f"rows.{module.stem}")
    chosen = lambda rows: [row for row in rows if not texts or any(text in row.name for text in texts)]
    rows, peer_rows = chosen(harness.ROWS), chosen(harness.PEER_ROWS)
    global NAME_WIDTH
    NAME_WIDTH = max([NAME_WIDTH, *(len(harness.shape_label(row.name, shape))
                                    for row in rows for shape in (row.shapes or [""]))])

    all_met = True
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        beside_peers = pool.map(peers.evaluate, peer_rows)
        if rows:
            print(columns("row", "unit", "cost", "goal", "growth", "wall (4n)", "peak (4n)"))
        for line, met in pool.map(evaluate, rows):
            print(line, flush=True)
            all_met &= met
        if peer_rows:
            print(("\n" if rows else "") + peers.heading(), flush=True)
        for line, met in beside_peers:
            print(line, flush=True)
            all_met &= met
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
