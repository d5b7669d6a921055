"""The session that steps from each function's first stop: `finish` there, `next` from a stop run
to again, and `step` from another, then, run to once more, the instructions from there one
`nexti` at a time, up to where the `next` ended (or the last of several times that a loop passes
there), which is the path that the steps took within the function's frame."""
import zox

from session import current_pc, echo, functions, load_settings, owner, quietly, run_afresh

settings = load_settings("steps.json")


def reach(name):
    quietly("delete")
    quietly("tbreak " + name)
    run_afresh()
    pc = current_pc()
    return pc if pc is not None and owner(pc, [name]) == name else None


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
    path = []
    for _ in range(settings["path_limit"]):
        quietly("nexti")
        pc = current_pc()
        if pc is None:
            break
        path.append(pc)
        # A loop may pass where the step ended several times before the step's line ends.
        if path.count(ends["next"]) == settings["visits"] or owner(pc, functions) is None:
            break
    echo("path " + name + " " + " ".join("%x" % pc for pc in path))
    zox.flush()
quietly("delete")
echo("done")
