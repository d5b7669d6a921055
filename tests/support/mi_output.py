"""A strict reader of the debugger's machine-interface output.

Every line must be one record of the output syntax: a prompt, a result record, an asynchronous
record or a stream record, with values that are quoted strings, tuples and lists, and nothing else:
no blanks outside strings, no escape that the syntax does not have. The one value without a name
is the tuple of a "+download" record, which front ends know to expect. `parse_line` returns the
record as Python values and raises `MalformedRecord` for anything else.
"""

import re
import sys

PROMPT = "(zox) "
RESULT_CLASSES = ("done", "running", "connected", "error", "exit")
ESCAPES = {'"': '"', "\\": "\\", "n": "\n", "t": "\t", "a": "\a", "b": "\b", "f": "\f",
           "r": "\r", "e": "\033"}
VARIABLE = re.compile(r"[A-Za-z_][A-Za-z0-9_-]*")
TOKEN = re.compile(r"[0-9]*")


class MalformedRecord(Exception):
    pass


class _Reader:
    def __init__(self, text):
        self.text = text
        self.at = 0

    def fail(self, what):
        raise MalformedRecord(f"{what} at column {self.at + 1}: {self.text!r}")

    def peek(self):
        return self.text[self.at] if self.at < len(self.text) else ""

    def expect(self, char):
        if self.peek() != char:
            self.fail(f"expected {char!r}")
        self.at += 1

    def match(self, pattern):
        found = pattern.match(self.text, self.at)
        if not found:
            return ""
        self.at = found.end()
        return found.group()

    def string(self, quoted=True):
        if quoted:
            self.expect('"')
        out = []
        while True:
            char = self.peek()
            if char == "":
                if quoted:
                    self.fail("unterminated string")
                return "".join(out)
            self.at += 1
            if quoted and char == '"':
                return "".join(out)
            if ord(char) < 0x20 or ord(char) >= 0x7f:
                self.fail("unescaped control or non-ASCII byte")
            if char != "\\":
                if char == '"':
                    self.fail("unescaped quote")
                out.append(char)
                continue
            code = self.peek()
            if code in ESCAPES:
                self.at += 1
                out.append(ESCAPES[code])
            elif re.match(r"[0-7]{3}", self.text[self.at:self.at + 3]):
                out.append(chr(int(self.text[self.at:self.at + 3], 8)))
                self.at += 3
            else:
                self.fail("bad escape")

    def value(self):
        char = self.peek()
        if char == '"':
            return self.string()
        if char == "{":
            self.at += 1
            fields = []
            if self.peek() != "}":
                while True:
                    fields.append(self.result())
                    if self.peek() != ",":
                        break
                    self.at += 1
            self.expect("}")
            return fields
        if char == "[":
            self.at += 1
            items = []
            if self.peek() != "]":
                named = self.peek() != '"' and self.peek() not in "{["
                while True:
                    items.append(self.result() if named else self.value())
                    if self.peek() != ",":
                        break
                    self.at += 1
            self.expect("]")
            return items
        self.fail("expected a value")

    def result(self):
        name = self.match(VARIABLE)
        if not name:
            self.fail("expected a field name")
        self.expect("=")
        return name, self.value()

    def results(self, bare_tuple=False):
        fields = []
        while self.peek() == ",":
            self.at += 1
            if bare_tuple and not fields and self.peek() == "{":
                fields.append(("", self.value()))
                continue
            fields.append(self.result())
        if self.peek():
            self.fail("trailing text")
        return fields


def parse_line(line):
    """One record: (kind, token, class or prefix, fields or text)."""
    if line == PROMPT:
        return ("prompt", "", "", None)
    reader = _Reader(line)
    token = reader.match(TOKEN)
    kind = reader.peek()
    if kind in "~@&" and kind and not token:
        reader.at += 1
        text = reader.string()
        if reader.peek():
            reader.fail("trailing text")
        return ("stream", "", kind, text)
    if kind == "^":
        reader.at += 1
        name = reader.match(re.compile(r"[a-z]+"))
        if name not in RESULT_CLASSES:
            reader.fail("unknown result class")
        return ("result", token, name, reader.results())
    if kind and kind in "*+=":
        reader.at += 1
        name = reader.match(re.compile(r"[a-z][a-z-]*"))
        if not name:
            reader.fail("expected an asynchronous class")
        return ("async", token, kind + name, reader.results(kind + name == "+download"))
    reader.fail("not a record")


def check(lines):
    """Yields the lines after checking each; raises on the first malformed one."""
    for line in lines:
        parse_line(line)
        yield line


def main():
    """mi-check: copies the debugger's output through, and fails at the first malformed record."""
    status = 0
    for line in sys.stdin.read().split("\n")[:-1]:
        try:
            parse_line(line)
        except MalformedRecord as problem:
            print(f"mi-check: {problem}")
            status = 1
            continue
        print(line)
    return status


if __name__ == "__main__":
    sys.exit(main())
