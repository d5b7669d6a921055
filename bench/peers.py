"""Measures the rows that set one of our programs beside a peer: another program for the same job.

Each side is run under valgrind on the workload and on a trivial input, counting the processes it
starts as well; the trivial count is its start-up, taken off.  The outputs are checked against each
other before any figure is printed.  The figure is ours over the peer's, or, for a row with units,
our host instructions for each unit, with the peer's beside it.  A row may also give the growth of
each side (its cost at the workload's size over its cost at a tenth of it), and may require ours to
take no more wall time (the least of five runs interleaved with the peer's) and no more memory
than the peer.  A peer that is not installed makes its row say so, and does not fail it.
"""
import shutil
import subprocess
import tempfile
import time
import pathlib

import harness

NAME_WIDTH = 72
NATIVE_RUNS = 5
MEGABYTE = 1 << 20


def line(name, *figures):
    return f"{name:<{NAME_WIDTH}}" + "".join(f"{figure:>14}" for figure in figures)


def heading():
    return line("beside a peer", "ours", "peer", "figure", "goal")


def measure(side, folder):
    total, processes = harness.count_with_children(folder, side.label, *side.command)
    start_up, _ = harness.count_with_children(folder, f"{side.label}.trivial", *side.trivial)
    return total - start_up, processes, start_up


def growth(side, command, start_up, cost, folder):
    """The cost at the size over the cost at a tenth of it."""
    tenth, _ = harness.count_with_children(folder, f"{side.label}.tenth", *command)
    return cost / max(tenth - start_up, 1)


def run_natively(folder, command):
    """The wall time and the peak resident size of one run."""
    started = time.perf_counter()
    subprocess.run(["time", "-f", "%M", "-o", "peak", *map(str, command)], cwd=folder, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - started
    return seconds, int((folder / "peak").read_text()) * 1024


def native_figures(comparison, folder):
    """For each side, the least wall time of runs interleaved with the other's, and the peak."""
    runs = {"ours": [], "peer": []}
    for _ in range(NATIVE_RUNS):
        for side in comparison.ours, comparison.peer:
            runs[side.label].append(run_natively(folder, side.command))
    return {label: (min(seconds for seconds, _ in each), max(peak for _, peak in each))
            for label, each in runs.items()}


def evaluate(row):
    """The row's line, and whether it meets its goal."""
    missing = [peer for peer in row.peer_programs if not shutil.which(peer)]
    if missing:
        return line(row.name) + f"  peer not installed: {', '.join(missing)}", True
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        comparison = row.prepare(folder)
        ours, _, ours_start_up = measure(comparison.ours, folder)
        peer, peer_processes, peer_start_up = measure(comparison.peer, folder)
        difference = comparison.check(folder)
        growths = None
        if comparison.tenth and not difference:
            growths = (growth(comparison.ours, comparison.tenth[0], ours_start_up, ours, folder),
                       growth(comparison.peer, comparison.tenth[1], peer_start_up, peer, folder))
        native = native_figures(comparison, folder) if comparison.natively_within_peer else None
    if difference:
        return line(row.name) + f"  OUTPUTS DIFFER: {difference}", False
    if comparison.units:
        ours_figure, peer_figure = ours / comparison.units, peer / comparison.units
        figures = [f"{ours_figure:,.1f}", f"{peer_figure:,.1f}", f"{ours_figure:.1f}"]
        figure = ours_figure
    else:
        figure = ours / peer
        figures = [f"{ours:,}", f"{peer:,}", f"{figure:.3f}"]
    met = figure <= row.goal
    text = line(row.name, *figures, f"{row.goal:g}")
    if growths:
        text += f"  growth {growths[0]:.2f} (peer {growths[1]:.2f})"
    if native:
        (our_seconds, our_peak), (peer_seconds, peer_peak) = native["ours"], native["peer"]
        text += (f"  wall {our_seconds:.3f} s (peer {peer_seconds:.3f} s),"
                 f" peak {our_peak / MEGABYTE:.1f} MB (peer {peer_peak / MEGABYTE:.1f} MB)")
        if our_seconds > peer_seconds:
            met, text = False, text + "  SLOWER"
        if our_peak > peer_peak:
            met, text = False, text + "  LARGER"
    if peer_processes > 1:
        text += f"  ({peer_processes} peer processes)"
    return text + ("" if met else "  MISSED"), met
