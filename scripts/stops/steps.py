"""The session that steps from each function's first stop: `finish` there, `next` from a stop run
to again, and `step` from another, then, run to once more, the instructions from there one
`nexti` at a time, up to where the `next` ended (or the last of several times that a loop passes
there), which is the path that the steps took within the function's frame.

Then the steps that leave a function: run to it once more, its instructions one `nexti` at a time
until it returns (or jumps) out of its body and a while after, and from the last start of a
statement row that this path passed in the body, a `next` and a `step`, each from a run to that
pass again."""
import bisect

import zox

from session import current_pc, echo, functions, load_settings, owner, quietly, run_afresh

settings = load_settings("steps.json")


def reach(name):
    quietly("delete")
    quietly("tbreak " + name)
    run_afresh()
    pc = current_pc()
    return pc if pc is not None and owner(pc, [name]) == name else None


def instructions_stepped(limit, far_enough):
    """The pcs that `nexti` reaches one instruction at a time, at most `limit` of them, until
    `far_enough` says so of the pcs so far."""
    path = []
    for _ in range(limit):
        quietly("nexti")
        pc = current_pc()
        if pc is None:
            break
        path.append(pc)
        if far_enough(path):
            break
    return path


for name in functions:
    start = reach(name)
    if start is not None:
        echo("finish %s %x" % (name, start))
        quietly("finish")
        after = current_pc()
        echo("finished %x" % after if after is not None else "finished -")
        quietly("frame")
    ends = {}
    for how in ("next", "step"):
        start = reach(name)
        if start is None:
            break
        echo("steps %s %s %x" % (name, how, start))
        quietly(how)
        ends[how] = current_pc()
        echo("stepped %x" % ends[how] if ends[how] is not None else "stepped -")
        quietly("frame")
    if len(ends) < 2 or ends["next"] is None or reach(name) is None:
        continue
    # A loop may pass where the step ended several times before the step's line ends.
    path = instructions_stepped(settings["path_limit"], lambda path: (
        path.count(ends["next"]) == settings["visits"] or owner(path[-1], functions) is None))
    echo("path " + name + " " + " ".join("%x" % pc for pc in path))
    zox.flush()


def leave(name):
    """From the function's first stop, (start, path, where the path left the body) of the
    instructions one `nexti` at a time until the body is left and a while after; None where the
    function is not reached or not left."""
    start = reach(name)
    if start is None:
        return None
    left = None

    def far_enough(path):
        nonlocal left
        if left is None and owner(path[-1], [name]) is None:
            left = len(path) - 1
        return left is not None and len(path) - left >= settings["path_limit"]

    path = instructions_stepped(settings["leave_limit"], far_enough)
    return (start, path, left) if left is not None else None


def last_row_start(start, path, left):
    """(place, passes) of the last start of a statement row that PATH passed before it left the
    body, and how many times it had passed there by then, counting START; or None."""
    passed = [start] + path[:left]
    rows = settings["row_starts"]
    for pc in reversed(passed):
        at = bisect.bisect_left(rows, pc)
        if at < len(rows) and rows[at] == pc:
            return pc, passed.count(pc)
    return None


def reach_pass(name, place, passes):
    """Runs to the function's first stop and on to PLACE's PASSES-th pass, counting that stop;
    the pc there, or None."""
    start = reach(name)
    if start is None:
        return None
    more = passes - (1 if start == place else 0)
    if more > 0:
        quietly("break *0x%x" % place)
        if more > 1:
            quietly("ignore $bpnum %d" % (more - 1))
        quietly("continue")
        quietly("delete")
    pc = current_pc()
    return pc if pc == place else None


for name in functions:
    found = leave(name)
    if found is None:
        continue
    start, path, left = found
    place = last_row_start(start, path, left)
    if place is None:
        continue
    for how in ("next", "step"):
        if reach_pass(name, *place) is None:
            break
        echo("leaving %s %s %x" % (name, how, place[0]))
        quietly(how)
        end = current_pc()
        echo("left %x" % end if end is not None else "left -")
        quietly("frame")
    passed = [start] + path
    index = [i for i, pc in enumerate(passed[:left + 1]) if pc == place[0]][place[1] - 1]
    echo("leftpath " + name + " " + " ".join("%x" % pc for pc in passed[index + 1:]))
    zox.flush()
quietly("delete")
echo("done")
