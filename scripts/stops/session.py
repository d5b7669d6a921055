"""What the check's two debugger sessions share: their settings, which the check writes beside
the program as JSON, the markers that divide their output, and the way they run the program."""
import json

import zox

# {function: [[low, high], ...]} of the functions judged, by their own bodies' ranges.
functions = {}
settings = {}


def load_settings(name):
    settings.update(json.load(open(name)))
    functions.update(settings["functions"])
    return settings


def echo(text):
    """Starts a section of the output that the check reads back."""
    zox.execute("echo @@" + text + chr(92) + "n")


def quietly(command):
    """Runs COMMAND; an error is a line of the output, not the end of the session."""
    try:
        zox.execute(command)
    except Exception as problem:
        echo("error " + "".join(c for c in str(problem) if c.isprintable() and c != chr(92)))


def current_pc():
    try:
        return int(zox.parse_and_eval("$pc")) & settings["mask"]
    except Exception:
        return None


def owner(pc, names):
    """The function among NAMES whose body holds PC, or None."""
    for name in names:
        for low, high in functions[name]:
            if low <= pc < high:
                return name
    return None


def run_afresh():
    # A second run on the simulator begins with the memory that the last one left: load the
    # program again, so that every run is the program's own from its start.
    quietly("load")
    quietly("run")
