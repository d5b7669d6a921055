"""A stub that stands between the debugger and scripted_stub.py and spoils chosen replies.

    hostile_stub.py [--on PREFIX=ACTION]... [-- SCRIPTED_STUB_OPTION...]

It speaks on standard input and output and runs scripted_stub.py with the options after "--"
(its --fileio requests included, which is how bogus File-I/O requests are made). Each request
is passed on and the scripted stub's reply comes back, unless the request starts with the PREFIX
of an --on rule (the first that matches), whose ACTION then decides what the debugger gets:

    none        no reply at all
    late:SECS   the reply, SECS seconds late
    short       the first half of the reply
    long:N      a reply of N hex digits
    garble:N    N bytes of noise in a well-formed frame
    cut         half a frame, and then the line closes
    close       the line closes with no reply
    flood:N     N console output packets, then the reply
    numbered    the reply after a number that counts up and a colon, so none is the same

Each rule acts once, then that request is served plainly again; "ACTION*" acts every time.
"""

import os
import random
import signal
import subprocess
import sys
import time

from packet_framing import Peer, frame


def parse_rules(args):
    rules = []
    while args and args[0] != "--":
        word = args.pop(0)
        if word != "--on":
            sys.exit("hostile_stub.py: unknown option " + word)
        prefix, _, action = args.pop(0).partition("=")
        rules.append([prefix.encode(), action.rstrip("*"), action.endswith("*")])
    return rules, args[1:]


numbered = 0


def spoil(debugger, action, reply, noise):
    """Sends what ACTION makes of the reply; False when the line is to close."""
    global numbered
    kind, _, amount = action.partition(":")
    if kind == "none":
        return True
    if kind == "late":
        time.sleep(float(amount))
    elif kind == "short":
        reply = reply[: len(reply) // 2]
    elif kind == "long":
        reply = b"0" * int(amount)
    elif kind == "garble":
        reply = bytes(noise.randrange(256) for _ in range(int(amount))).replace(b"#", b"")
    elif kind == "cut":
        debugger.out.write(frame(reply)[: len(reply) // 2 + 1])
        debugger.out.flush()
        return False
    elif kind == "close":
        return False
    elif kind == "numbered":
        numbered += 1
        reply = b"%x:" % numbered + reply
    elif kind == "flood":
        for i in range(int(amount)):
            debugger.out.write(frame(b"O" + (b"%08x" % i).hex().encode()))
        debugger.out.flush()
    debugger.send(reply)
    return True


class HungUp(Exception):
    """The debugger has closed the line and asks the stub to end."""


class Forgiving:
    """The debugger's side of the line, which may close before it asks the stub to end: what
    is written after that goes nowhere."""

    def __init__(self, out):
        self.out = out

    def write(self, data):
        try:
            self.out.write(data)
        except BrokenPipeError:
            pass

    def flush(self):
        try:
            self.out.flush()
        except BrokenPipeError:
            pass


# The debugger closes the line before it asks the stub to end, so what it wrote last (its "k")
# is still there to read, and reaches the scripted stub, whose log is then whole. Only a wait
# for the scripted stub is cut short: no request is half read when that happens.
waiting_on_stub = False


def on_terminate(signum, frame):
    if waiting_on_stub:
        raise HungUp


def pass_on(stub, body):
    stub.out.write(frame(body))
    stub.out.flush()


def main():
    global waiting_on_stub
    rules, stub_args = parse_rules(sys.argv[1:])
    here = os.path.dirname(os.path.abspath(__file__))
    child = subprocess.Popen([sys.executable, os.path.join(here, "scripted_stub.py")] + stub_args,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    debugger = Peer(sys.stdin.buffer, Forgiving(sys.stdout.buffer))
    stub = Peer(child.stdout, child.stdin)
    signal.signal(signal.SIGTERM, on_terminate)
    try:
        serve(rules, debugger, stub)
    except HungUp:
        waiting_on_stub = False
        while (body := debugger.read_packet()) is not None:
            pass_on(stub, body)
    child.stdin.close()
    try:
        child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()


def serve(rules, debugger, stub):
    global waiting_on_stub
    noise = random.Random(19)
    while (body := debugger.read_packet()) is not None:
        pass_on(stub, body)
        if body == b"k":
            return
        waiting_on_stub = True
        reply = stub.read_packet()
        waiting_on_stub = False
        if reply is None:
            return
        rule = next((r for r in rules if body.startswith(r[0])), None)
        if rule is None:
            debugger.send(reply)
            continue
        if not rule[2]:
            rules.remove(rule)
        waiting_on_stub = True
        spoiled = spoil(debugger, rule[1], reply, noise)
        waiting_on_stub = False
        if not spoiled:
            return


main()
