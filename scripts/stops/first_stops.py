"""The session that goes from stop to stop: one temporary breakpoint per function, each first
stop's commands between markers; then runs for the watchpoints, and back to the breakpoints
where a call inlined into a loop begins."""
import zox

from session import current_pc, echo, functions, load_settings, owner, quietly, run_afresh

settings = load_settings("first_stops.json")
inlined_starts = set(settings["inlined_starts"])
looping = settings["looping"]
returning = []
for name in functions:
    echo("announce " + name)
    quietly("tbreak " + name)
for name in settings["bodiless"]:
    echo("bodiless " + name)
    quietly("tbreak " + name)
echo("listed")
quietly("info breakpoints")
echo("listed-mi")
quietly('interpreter-exec mi "-break-list"')
echo("run")
quietly("run")
for _ in range(len(functions) + 2):
    pc = current_pc()
    name = None if pc is None else owner(pc, functions)
    if name is None:
        break
    echo("stop " + name)
    quietly("p/x $pc")
    echo("frame")
    quietly("frame")
    echo("info line")
    quietly("info line *$pc")
    if pc in inlined_starts:
        if name in looping and len(returning) < settings["returning_limit"]:
            returning.append(name)
        quietly("disable")
        echo("step")
        quietly("step")
        echo("stepped")
        quietly("p/x $pc")
        quietly("frame")
        echo("up")
        quietly("up")
        quietly("down")
        echo("finish")
        quietly("finish")
        echo("finished")
        quietly("p/x $pc")
        quietly("frame")
        quietly("enable")
    echo("end")
    zox.flush()  # so that a run cut short by its time still shows the stops it made
    quietly("continue")
echo("watching")
quietly("delete")
first = True
for name, expression, _ in settings["watched"]:
    quietly("tbreak " + name)
    if first:
        run_afresh()
    else:
        quietly("continue")
    first = False
    pc = current_pc()
    if pc is None or owner(pc, [name]) != name:
        echo("unreached " + name)
        continue
    echo("watch " + name)
    quietly("watch " + expression)
    for _ in range(12):
        echo("watchstop")
        quietly("continue")
        pc = current_pc()
        if pc is None or owner(pc, [name]) != name:
            break
    echo("watchend")
    quietly("delete")
for name in returning:
    quietly("delete")
    quietly("tbreak " + name)
    run_afresh()
    pc = current_pc()
    if pc is None or owner(pc, [name]) != name:
        continue
    for place in looping[name]:
        quietly("break *0x%x" % place)
    if pc not in looping[name]:
        quietly("continue")
        pc = current_pc()
        if pc is None or owner(pc, [name]) != name:
            continue
    echo("back " + name)
    for how in ("until", "next", "continue"):
        echo("backstep " + how)
        quietly(how)
        quietly("p/x $pc")
        quietly("frame")
    # Without the breakpoint, `advance` to the same place stops there by a breakpoint of its own.
    quietly("delete")
    echo("backstep advance")
    quietly("advance *0x%x" % pc)
    quietly("p/x $pc")
    quietly("frame")
    echo("backend")
quietly("delete")
echo("done")
