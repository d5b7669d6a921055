#!/usr/bin/env python3
"""A small front end: runs a program under the debugger's machine interface and reports each stop
at a breakpoint, the way an editor would show it.

usage: frontend.py PROGRAM FUNCTION [STOPS]

It speaks to "zox --interpreter=mi" over a pipe: every command gets one result record (^done,
^running, ^error...), and the program's stops arrive later as *stopped records.
"""
import re
import subprocess
import sys


class debugger:
    def __init__(self, program):
        self.process = subprocess.Popen(["zox", "-nx", "--quiet", "--interpreter=mi", program],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.program_output = ""
        self.read_until_prompt()

    def read_until_prompt(self):
        """The records printed before the next prompt.  What the program writes is kept aside."""
        records = []
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line.startswith("(zox)"):
                return records
            if line.startswith("@"):
                self.program_output += unquote(line[1:])
            records.append(line)
        raise EOFError("the debugger ended")

    def command(self, text):
        """Sends one command and returns its result record, with any other records it printed."""
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        records = self.read_until_prompt()
        result = next(r for r in records if r.startswith("^"))
        if result.startswith("^error"):
            raise RuntimeError(f"{text}: {field(result, 'msg')}")
        return result, records

    def wait_for_stop(self):
        while True:
            for record in self.read_until_prompt():
                if record.startswith("*stopped"):
                    return record

    def quit(self):
        self.process.stdin.write("-zox-exit\n")
        self.process.stdin.close()
        self.process.wait()


def unquote(text):
    """A C string of the machine interface, without its quotes."""
    return text[1:-1].encode("latin-1").decode("unicode_escape")


def field(record, name):
    """The first value of NAME in a record: enough for the flat fields that this front end needs."""
    match = re.search(name + r'="((?:[^"\\]|\\.)*)"', record)
    return unquote(f'"{match[1]}"') if match else None


def main(program, function, stops=3):
    zox = debugger(program)
    zox.command("-target-select sim")
    zox.command("-target-download")
    result, _ = zox.command(f"-break-insert {function}")
    print(f"breakpoint {field(result, 'number')} at {field(result, 'file')}:{field(result, 'line')}")
    zox.command("-exec-run")
    for stop_number in range(1, int(stops) + 1):
        stop = zox.wait_for_stop()
        arguments = re.findall(r'\{name="(\w+)",value="([^"]*)"\}', stop)
        shown = ", ".join(f"{name}={value}" for name, value in arguments)
        print(f"stopped in {field(stop, 'func')}({shown}) at line {field(stop, 'line')}")
        if stop_number < int(stops):
            zox.command("-exec-continue")
    result, _ = zox.command("-data-evaluate-expression composite[4]")
    print(f"composite[4] is {field(result, 'value')}")
    zox.command("-break-delete 1")
    zox.command("-exec-continue")
    stop = zox.wait_for_stop()
    code = int(field(stop, "exit-code") or "0", 8)  # The interface gives it in octal.
    print(f"the program wrote {zox.program_output!r} and {field(stop, 'reason')} with code {code}")
    zox.quit()


if __name__ == "__main__":
    main(*sys.argv[1:])
