"""A remote stub that plays what a simulator cannot: a peer that garbles, refuses or says nothing.

    scripted_stub.py [--garble] [--silent PACKET]... [--refuse PACKET]... [--register N=HEX]... [--width N]
                     [--trace FRAMES]

It speaks on standard input and output. It has one thread stopped at a fixed pc with all other
registers zero, memory reading as zero and taking every write. With --garble the first reply of the session is sent
with a wrong checksum. A request whose first letters are a --silent PACKET gets no reply at all,
one whose letters are a --refuse PACKET gets the empty reply. --register N=HEX gives register N
another value (in hexadecimal; N=pc for the pc); --width N makes each register N bytes, not 8.
With --trace FRAMES it is a tracing agent that takes every definition, and whose runs each leave
FRAMES trace frames, all of the first tracepoint defined: frame K holds the registers (the pc at
the tracepoint), each memory range its first action collects with K + 5 in its first four bytes
(big-endian), and each variable at its initial value plus K.

It takes hardware watchpoints (Z2, Z3, Z4): a "c" then stops at the newest one with the field
naming its kind, and from then on the watched bytes read as 01. Without watchpoints "c" ends the
program.
"""

import struct
import sys

REGISTERS = 90
REGISTER_BYTES = 8
PC_REGISTER = 37
PC = "ffffffff80010020"


def checksum(body):
    return "%02x" % (sum(body) & 0xFF)


class Line:
    def __init__(self):
        self.inp = sys.stdin.buffer
        self.out = sys.stdout.buffer
        self.garble = False

    def read_packet(self):
        while True:
            c = self.inp.read(1)
            if not c:
                return None
            if c == b"$":
                break
        body = b""
        while True:
            c = self.inp.read(1)
            if not c:
                return None
            if c == b"#":
                break
            body += c
        self.inp.read(2)
        self.out.write(b"+")
        self.out.flush()
        return body

    def send(self, body):
        data = body.encode("latin-1")
        for _ in range(4):
            sum_text = "00" if self.garble and checksum(data) != "00" else checksum(data)
            self.garble = False
            self.out.write(b"$" + data + b"#" + sum_text.encode())
            self.out.flush()
            ack = self.inp.read(1)
            if ack != b"-":
                return


def registers(values, width):
    regs = ["00" * width] * REGISTERS
    regs[PC_REGISTER] = PC[-2 * width:]
    for number, value in values.items():
        regs[number] = value
    return "".join(regs)


class Agent:
    def __init__(self, frames, width):
        self.frames = frames
        self.width = width
        self.running = False
        self.tracepoints = []
        self.pieces = []
        self.variables = []
        self.ran = False
        self.uploading = []

    def define(self, body):
        number, address, rest = body[5:].split(":", 2)
        if not number.startswith("-"):
            self.tracepoints.append((int(number, 16), address))
            self.pieces.append("T%s:%s:%s" % (number, address, rest.rstrip("-")))
            return
        text = rest.rstrip("-")
        kind = "S" if text.startswith("S") else "A"
        self.pieces.append("%s%s:%s:%s" % (kind, number[1:], address, text[1:] if kind == "S" else text))

    def buffer(self):
        number, address = self.tracepoints[0]
        ranges = []
        for piece in self.pieces:
            if piece.startswith("A%x:" % number):
                for item in piece.split(":", 2)[2].split("M-1,")[1:]:
                    start, length = item.split(",")[:2]
                    length = length.split("X")[0]
                    ranges.append((int(start, 16), int(length, 16)))
        data = b""
        for k in range(self.frames):
            regs = [b"\0" * self.width] * REGISTERS
            regs[PC_REGISTER] = int(address, 16).to_bytes(8, "big")[-self.width:]
            blocks = b"R" + b"".join(regs)
            for start, length in ranges:
                contents = ((k + 5).to_bytes(4, "big") + b"\0" * length)[:length]
                blocks += b"M" + struct.pack("=QH", start, length) + contents
            for var_number, initial, _ in self.variables:
                blocks += b"V" + struct.pack("=iq", var_number, initial + k)
            data += struct.pack("=hi", number, len(blocks)) + blocks
        return data

    def answer(self, body):
        if body.startswith("QTDP:"):
            self.define(body)
            return "OK"
        if body.startswith("QTDV:"):
            number, initial, builtin, name = body[5:].split(":")
            self.variables.append((int(number, 16), int(initial, 16), name))
            return "OK"
        if body in ("qTfP", "qTfV"):
            self.uploading = list(self.pieces) if body == "qTfP" else [
                "%x:%x:0:%s" % v for v in self.variables]
        if body in ("qTfP", "qTsP", "qTfV", "qTsV"):
            return self.uploading.pop(0) if self.uploading else "l"
        if body.startswith("qTBuffer:"):
            offset, length = (int(x, 16) for x in body[9:].split(","))
            data = self.buffer()
            return data[offset:offset + length].hex() if offset < len(data) else "l"
        if body in ("QTinit", "QTStart", "QTStop") or body.startswith(("QTDV", "QTDisconnected")):
            if body == "QTinit":
                self.tracepoints, self.pieces, self.variables = [], [], []
            self.running = body == "QTStart" or (self.running and body != "QTStop")
            self.ran = self.ran or body == "QTStart"
            return "OK"
        if body.startswith("QTro"):
            return "OK"
        if body == "qTStatus":
            if self.running:
                return "T1;tframes:0"
            if not self.ran:
                return "T0;tnotrun:0"
            return "T0;tstop:0;tframes:%x;tfree:1000" % self.frames
        if body.startswith("QTFrame:"):
            what = body[8:]
            number = int(what, 16) if all(c in "0123456789abcdef" for c in what) else 0
            if number == 0xFFFFFFFF:
                return "OK"
            if not self.ran or number >= self.frames or not self.tracepoints:
                return "F-1"
            return "F%xT%x" % (number, self.tracepoints[0][0])
        if body.startswith("qTV:"):
            return "V%x" % int(body[4:], 16)
        return None


class Watches:
    KINDS = {"2": "watch", "3": "rwatch", "4": "awatch"}

    def __init__(self):
        self.set = []
        self.fired = []

    def answer(self, body):
        if body[:2] in ("Z2", "Z3", "Z4"):
            kind, address, length = body[1], *body[3:].split(",")
            self.set.append((kind, int(address, 16), int(length, 16)))
            return "OK"
        if body[:2] in ("z2", "z3", "z4"):
            kind, address, length = body[1], *body[3:].split(",")
            self.set = [w for w in self.set if w != (kind, int(address, 16), int(length, 16))]
            return "OK"
        if body == "c":
            if not self.set:
                return "W00"
            kind, address, length = self.set[-1]
            self.fired.append((address, length))
            return "T05%s:%x;" % (self.KINDS[kind], address)
        if body == "s":
            return "S05"
        if body.startswith("m"):
            address, length = (int(x, 16) for x in body[1:].split(","))
            return "".join("01" if any(a <= address + i < a + n for a, n in self.fired) else "00"
                           for i in range(length))
        return None


def answer(body, values, width, agent, watches):
    reply = watches.answer(body)
    if reply is not None:
        return reply
    if agent:
        reply = agent.answer(body)
        if reply is not None:
            return reply
    if body.startswith("qSupported"):
        return "PacketSize=200;ConditionalTracepoints+" if agent else "PacketSize=200"
    if body == "?":
        return "S05"
    if body == "g":
        return registers(values, width)
    if body.startswith("m"):
        length = int(body.split(",")[1], 16)
        return "00" * length
    if body.startswith(("M", "X")):
        return "OK"
    return ""


def main():
    args = sys.argv[1:]
    line = Line()
    silent, refused = [], []
    values = {}
    width = REGISTER_BYTES
    agent = None
    watches = Watches()
    while args:
        word = args.pop(0)
        if word == "--garble":
            line.garble = True
        elif word == "--silent":
            silent.append(args.pop(0))
        elif word == "--refuse":
            refused.append(args.pop(0))
        elif word == "--register":
            number, value = args.pop(0).split("=")
            values[PC_REGISTER if number == "pc" else int(number)] = value
        elif word == "--width":
            width = int(args.pop(0))
        elif word == "--trace":
            agent = Agent(int(args.pop(0)), width)
    while True:
        body = line.read_packet()
        if body is None:
            return
        text = body.decode("latin-1")
        if text == "k":
            return
        if any(text.startswith(p) for p in silent):
            continue
        if any(text.startswith(p) for p in refused):
            line.send("")
            continue
        line.send(answer(text, {n: v.rjust(2 * width, "0") for n, v in values.items()}, width, agent,
                         watches))


main()
