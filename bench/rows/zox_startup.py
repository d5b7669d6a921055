"""The debugger's start-up, and its command interpreter."""
import pathlib
import tempfile

from harness import Job, count_instructions, row


def twice_an_idle_python():
    with tempfile.TemporaryDirectory() as folder:
        return 2 * count_instructions(pathlib.Path(folder), "/usr/bin/python3", "-c", "pass")


@row("zox: start and print 1", unit="run", goal=twice_an_idle_python, scales=False)
def start(folder, size):
    return Job(["zox", "-nx", "-batch", "-ex", "print 1"], units=1)


@row("zox: run a script", unit="command", size=2000)
def run_script(folder, size):
    (folder / "script").write_text("echo a line of output\\n\n" * size)
    return Job(["zox", "-nx", "-batch", "-x", "script"], units=size)
