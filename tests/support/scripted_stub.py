"""A remote stub that plays what a simulator cannot: a peer that garbles, refuses or says nothing.

    scripted_stub.py [--garble] [--silent PACKET]... [--refuse PACKET]... [--register N=HEX]... [--width N]
                     [--trace FRAMES]

It speaks on standard input and output. It has one thread stopped at a fixed pc with all other
registers zero, memory reading as zero and taking every write. With --garble the first reply of the session is sent
with a wrong checksum. A request whose first letters are a --silent PACKET gets no reply at all,
one whose letters are a --refuse PACKET gets the empty reply. --register N=HEX gives register N
another value (in hexadecimal; N=pc for the pc); --width N makes each register N bytes, not 8.
With --trace FRAMES it is a tracing agent that takes every definition, and whose runs each leave
FRAMES trace frames, all of the first tracepoint defined.
"""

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
    def __init__(self, frames):
        self.frames = frames
        self.running = False
        self.tracepoints = []
        self.ran = False

    def answer(self, body):
        if body.startswith("QTDP:"):
            number = body[5:].split(":")[0]
            if not number.startswith("-"):
                self.tracepoints.append(int(number, 16))
            return "OK"
        if body in ("QTinit", "QTStart", "QTStop") or body.startswith(("QTDV", "QTDisconnected")):
            if body == "QTinit":
                self.tracepoints = []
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
            return "F%xT%x" % (number, self.tracepoints[0])
        if body.startswith("qTV:"):
            return "V%x" % int(body[4:], 16)
        return None


def answer(body, values, width, agent):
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
            agent = Agent(int(args.pop(0)))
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
        line.send(answer(text, {n: v.rjust(2 * width, "0") for n, v in values.items()}, width, agent))


main()
