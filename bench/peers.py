"""Measures the rows that set one of our programs beside a peer: another program for the same job.

Each side is run under valgrind on the workload and on a trivial input, counting the processes it
starts as well; the trivial count is its start-up, taken off.  The outputs are checked against each
other before any figure is printed.  The figure is ours over the peer's, or, for a row with units,
our host instructions for each unit, with the peer's beside it.  A peer that is not installed makes
its row say so, and does not fail it.
"""
import shutil
import tempfile
import pathlib

import harness

NAME_WIDTH = 58


def line(name, *figures):
    return f"{name:<{NAME_WIDTH}}" + "".join(f"{figure:>14}" for figure in figures)


def heading():
    return line("beside a peer", "ours", "peer", "figure", "goal")


def measure(side, folder):
    total, processes = harness.count_with_children(folder, side.label, *side.command)
    start_up, _ = harness.count_with_children(folder, f"{side.label}.trivial", *side.trivial)
    return total - start_up, processes


def evaluate(row):
    """The row's line, and whether it meets its goal."""
    missing = [peer for peer in row.peer_programs if not shutil.which(peer)]
    if missing:
        return line(row.name) + f"  peer not installed: {', '.join(missing)}", True
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        comparison = row.prepare(folder)
        ours, _ = measure(comparison.ours, folder)
        peer, peer_processes = measure(comparison.peer, folder)
        difference = comparison.check(folder)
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
    if peer_processes > 1:
        text += f"  ({peer_processes} peer processes)"
    return text + ("" if met else "  MISSED"), met
