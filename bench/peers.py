"""Measures the rows that set one of our programs beside a peer: another program for the same job.

Each side is run under valgrind on the workload and on a trivial input, counting the processes it
starts as well; the trivial count is its start-up, taken off.  The outputs are checked against each
other before any figure is printed.  The figure is ours over the peer's, or, for a row with units,
our host instructions for each unit, with the peer's beside it.  A peer that is not installed makes
its row say so, and does not fail it.

A row may instead set the two programs' wall time and peak memory side by side, count how often
each opens its inputs, or measure in a way of its own; and one that gives our side on a tenth of its workload reports our growth,
which linear work keeps near 10.
"""
import re
import shutil
import subprocess
import tempfile
import time
import pathlib

import harness

NAME_WIDTH = 68
GROWTH_LIMIT = 11.5  # For ten times the work: linear, with some room for what grows slowly.
NATIVE_RUNS = 5
MEGABYTE = 1 << 20
MISS = "  MISSED"


def line(name, *figures):
    return f"{name:<{NAME_WIDTH}}" + "".join(f"{figure:>14}" for figure in figures)


def heading():
    return line("beside a peer", "ours", "peer", "figure", "goal")


def measure(side, folder):
    total, processes = harness.count_with_children(folder, side.label, *side.command)
    start_up, _ = harness.count_with_children(folder, f"{side.label}.trivial", *side.trivial)
    return total - start_up, processes


def run_natively(command, folder, processors):
    """The wall time and the peak memory of one run, the machine held alone (harness.Machine)."""
    pinned = ["taskset", "-c", f"0-{processors - 1}"] if processors else []
    started = time.perf_counter()
    subprocess.run([*pinned, "time", "-f", "%M", "-o", "peak", *map(str, command)], cwd=folder,
                   check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    seconds = time.perf_counter() - started
    return seconds, int((folder / "peak").read_text()) * 1024


def evaluate_natively(row, comparison, folder, name):
    """The least wall time of interleaved runs and the larger peak memory, ours beside the peer's."""
    best = {"ours": (float("inf"), 0), "peer": (float("inf"), 0)}
    with harness.MACHINE.alone():
        for _ in range(NATIVE_RUNS):
            for label, side in ("ours", comparison.ours), ("peer", comparison.peer):
                seconds, peak = run_natively(side.command, folder, comparison.processors)
                best[label] = (min(best[label][0], seconds), max(best[label][1], peak))
    (ours_seconds, ours_peak), (peer_seconds, peer_peak) = best["ours"], best["peer"]
    wall, memory = ours_seconds / peer_seconds, ours_peak / peer_peak
    memory_goal = comparison.memory_goal or row.goal
    # The figure is the ratio further over its goal, scaled to the row's goal.
    figure = max(wall, memory * row.goal / memory_goal)
    text = marked(line(name, f"{ours_seconds:.3f} s", f"{peer_seconds:.3f} s", f"{wall:.3f}",
                       f"{row.goal:g}"), wall <= row.goal)
    text += "\n" + marked(line("", f"{ours_peak / MEGABYTE:.1f} MB",
                               f"{peer_peak / MEGABYTE:.1f} MB", f"{memory:.3f}",
                               f"{memory_goal:g}"), memory <= memory_goal)
    return text, wall <= row.goal and memory <= memory_goal, figure


def opens_of(command, folder, inputs):
    """How often the command opens the files named."""
    harness.process(["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", "opens", *command],
                    cwd=folder, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    named = set(map(str, inputs))
    opened = re.findall(r'open(?:at)?\((?:AT_FDCWD, )?"([^"]*)"', (folder / "opens").read_text())
    return sum(1 for path in opened if path in named)


def evaluate_opens(row, comparison, folder, name):
    def opens(side):
        for name in comparison.outputs:
            (folder / name).unlink(missing_ok=True)
        return opens_of(side.command, folder, comparison.inputs)

    ours, peer = opens(comparison.ours), opens(comparison.peer)
    figure = ours / peer
    return (marked(line(name, f"{ours:,}", f"{peer:,}", f"{figure:.3f}", f"{row.goal:g}"),
                   figure <= row.goal), figure <= row.goal, figure)


def growth_of(comparison, folder, ours):
    """Our cost on the whole workload over our cost on a tenth of it, each less start-up."""
    tenth, _ = measure(comparison.tenth, folder)
    return ours / tenth


def evaluate(row):
    """The row's line, and whether it meets its goal. A row of several shapes has a line for each,
    then its own, whose figure is the worst of theirs."""
    missing = [peer for peer in row.peer_programs if not shutil.which(peer)]
    if missing:
        return line(row.name) + f"  peer not installed: {', '.join(missing)}", True
    if not row.shapes:
        text, met, _ = evaluate_shape(row, row.name, row.prepare)
        return text, met
    lines, all_met, worst = [], True, 0.0
    for shape in row.shapes:
        text, met, figure = evaluate_shape(row, harness.shape_label(row.name, shape),
                                           lambda folder: row.prepare(folder, shape))
        lines.append(text)
        all_met &= met
        worst = max(worst, figure)
    lines.append(line(row.name, "", "", f"{worst:.3f}", f"{row.goal:g}") +
                 ("" if all_met else MISS))
    return "\n".join(lines), all_met


def evaluate_shape(row, name, prepare):
    """The line of one workload, whether it meets the goal, and its figure (infinite where the
    outputs differ)."""
    with tempfile.TemporaryDirectory() as folder_name:
        folder = pathlib.Path(folder_name)
        comparison = prepare(folder)
        if comparison.measure == "own":
            lines, figure = comparison.figures(folder)
            met = figure <= row.goal
            head = marked(line(name, "", "", f"{figure:.3f}", f"{row.goal:g}"), met)
            return "\n".join([head, *lines]), met, figure
        ours, _ = measure(comparison.ours, folder)
        peer, peer_processes = measure(comparison.peer, folder)
        difference = comparison.check(folder)
        if difference:
            return line(name) + f"  OUTPUTS DIFFER: {difference}", False, float("inf")
        growth = growth_of(comparison, folder, ours) if comparison.tenth else None
        if comparison.measure in ("native", "opens"):
            evaluate_measure = evaluate_natively if comparison.measure == "native" else evaluate_opens
            text, met, figure = evaluate_measure(row, comparison, folder, name)
            if growth is not None and growth > GROWTH_LIMIT:
                first, _, rest = text.partition("\n")
                if not first.endswith(MISS):
                    text = marked(first, False) + ("\n" + rest if rest else "")
                met = False
            return with_growth(text, growth), met, figure
    if comparison.units:
        ours_figure, peer_figure = ours / comparison.units, peer / comparison.units
        figures = [f"{ours_figure:,.1f}", f"{peer_figure:,.1f}", f"{ours_figure:.1f}"]
        figure = ours_figure
    else:
        figure = ours / peer
        figures = [f"{ours:,}", f"{peer:,}", f"{figure:.3f}"]
    met = figure <= row.goal and (growth is None or growth <= GROWTH_LIMIT)
    text = with_growth(line(name, *figures, f"{row.goal:g}"), growth)
    if peer_processes > 1:
        text += f"  ({peer_processes} peer processes)"
    return text + ("" if met else MISS), met, figure


def with_growth(text, growth):
    """The growth goes at the end of the row's first line, before its mark of a miss."""
    if growth is None:
        return text
    first, _, rest = text.partition("\n")
    figures, miss, _ = first.partition(MISS)
    return figures + f"  growth {growth:.2f}" + miss + ("\n" + rest if rest else "")


def marked(text, met):
    """A line of figures, marked where it misses its goal."""
    return text if met else text + MISS
