"""The remote protocol's framing as a stub speaks it, for the stand-in stubs of the tests.

A packet is "$BODY#CS", CS being the sum of the body's bytes modulo 256 in two hex digits; a
notification is the same with "%" in place of "$" and is never acknowledged. The receiver of a
packet answers "+", or "-" to have it sent again. Binary data inside a body escapes "#", "$", "}"
and "*" as "}" and the byte XOR 0x20.
"""


def checksum(data):
    return b"%02x" % (sum(data) & 0xFF)


def frame(body, start=b"$"):
    return start + body + b"#" + checksum(body)


def escape(data):
    out = bytearray()
    for byte in data:
        if byte in b"#$}*":
            out += bytes([0x7D, byte ^ 0x20])
        else:
            out.append(byte)
    return bytes(out)


def unescape(data):
    out, escaped = bytearray(), False
    for byte in data:
        if escaped:
            out.append(byte ^ 0x20)
            escaped = False
        elif byte == 0x7D:
            escaped = True
        else:
            out.append(byte)
    return bytes(out)


class Peer:
    """One side's packets: read whole and acknowledged, and sent again while refused."""

    def __init__(self, inp, out):
        self.inp, self.out = inp, out

    def read_byte(self):
        """The next byte, or nothing once the line has closed (a terminal line whose other side
        is gone fails instead)."""
        try:
            return self.inp.read(1)
        except OSError:
            return b""

    def read_packet(self):
        """The next packet's body, acknowledged; None when the line closes first. Whatever comes
        before a "$" is dropped."""
        while True:
            c = self.read_byte()
            if not c:
                return None
            if c == b"$":
                break
        body = b""
        while (c := self.read_byte()) != b"#":
            if not c:
                return None
            body += c
        self.inp.read(2)
        self.out.write(b"+")
        self.out.flush()
        return body

    def send(self, body):
        """Sends a packet up to four times while the answer is "-"."""
        for _ in range(4):
            self.out.write(b"$" + body + b"#" + self.sum_to_send(body))
            self.out.flush()
            ack = self.inp.read(1)
            if ack != b"-":
                return

    def sum_to_send(self, body):
        """The checksum that goes with one transmission of BODY."""
        return checksum(body)

    def notify(self, body):
        self.out.write(frame(body, b"%"))
        self.out.flush()
