"""A remote stub that plays what a simulator cannot: a peer that garbles, refuses or says nothing.

    scripted_stub.py [--garble] [--silent PACKET]... [--refuse PACKET]... [--register N=HEX]... [--width N]

It speaks on standard input and output. It has one thread stopped at a fixed pc with all other
registers zero, memory reading as zero and taking every write. With --garble the first reply of the session is sent
with a wrong checksum. A request whose first letters are a --silent PACKET gets no reply at all,
one whose letters are a --refuse PACKET gets the empty reply. --register N=HEX gives register N
another value (in hexadecimal; N=pc for the pc); --width N makes each register N bytes, not 8.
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


def answer(body, values, width):
    if body.startswith("qSupported"):
        return "PacketSize=200"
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
        line.send(answer(text, {n: v.rjust(2 * width, "0") for n, v in values.items()}, width))


main()
