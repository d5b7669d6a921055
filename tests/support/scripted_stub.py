"""A remote stub that plays what a simulator cannot: a peer that garbles, refuses or says nothing.

    scripted_stub.py [--garble] [--chaos SEED[,RATE]] [--silent PACKET]... [--refuse PACKET]... [--register N=HEX]...
                     [--width N] [--count N] [--single-registers] [--reverse] [--flash A,L] [--disconnected]
                     [--answer PACKET=REPLY]... [--memory ADDR=HEX]... [--fileio REQUEST]... [--log FILE]
                     [--hostio] [--short-writes] [--overclaim] [--trace FRAMES]
                     [--threads N] [--threads-xml] [--non-stop] [--offsets REPLY] [--symbol NAME]...
                     [--busy N]... [--exits N]... [--watch-before N] [--watch-pc HEX] [--runs]
                     [--late-notice]

It speaks on standard input and output. It has one thread stopped at a fixed pc with all other
registers zero, memory reading as zero until written. --memory ADDR=HEX puts bytes there first. With --garble the first reply of the session is sent
with a wrong checksum; with --chaos SEED[,RATE] replies are spoilt at random, 0.4 of them by default (cut, garbled, huge, run
lengths past the end, frames inside frames, stray bytes and notifications, bad checksums). A request whose first letters are a --silent PACKET gets no reply at all,
one whose letters are a --refuse PACKET gets the empty reply, and one whose letters are a
--answer PACKET=REPLY gets that reply. --register N=HEX gives register N
another value (in hexadecimal; N=pc for the pc); --width N makes each register N bytes, not 8.
--reverse announces and plays reverse execution (each "bc" or "bs" stops at once). --flash ADDR,LEN
announces a memory map with flash there, erased and written by the flash packets only.
"qSearch:memory" is searched in the stub's memory, and "qCRC" sums it.

--count N sends only the first N registers in a "g" reply; --single-registers serves "p" and "P".
"G" writes the registers its block holds.

When resumed, the program makes the --fileio requests one after another ("Fopen,1000/8,0,0"),
each when the debugger has answered the one before, and then exits with status 0. --log FILE
records every packet the stub receives, one a line.

--offsets REPLY is the answer to "qOffsets"; each --symbol NAME is asked for with "qSymbol".

A monitor command ("qRcmd") is answered with console output and a result that name it.

--hostio serves the "vFile" requests on the files of the current folder. With --short-writes a
pwrite writes at most 100 bytes; with --overclaim it claims one byte more than it was sent.

With --threads N the program has threads 1 to N, all stopped, listed by qfThreadInfo (with
--threads-xml, by the qXfer threads document, in pieces, each thread with a core and a text). With
--non-stop it also speaks non-stop mode: the first stop is sent as a "%Stop" notification and the
rest are handed out one a "vStopped"; a resumed thread stops again at once with SIGTRAP, except a
--busy N one, which runs until "vCont;t" stops it with no signal, and an --exits N one, which
ends: it is no longer listed, "T" says it is dead, and no stop is reported for it. With --late-notice a notification of
the last thread's stop, left over from before, comes just ahead of the answer to "?"; the answer
and the "vStopped" drain after it report every stop afresh.

With --disconnected it traces while disconnected and has a run going from an earlier session,
with one tracepoint, whose two actions are the same, and one variable defined.

With --trace FRAMES it is a tracing agent that takes every definition, and whose runs each leave
FRAMES trace frames, all of the first tracepoint defined: frame K holds the registers (the pc at
the tracepoint), each memory range its first action collects with K + 5 in its first four bytes
(big-endian), and each variable at its initial value plus K.

It takes hardware watchpoints (Z2, Z3, Z4): a "c" then stops at the newest one with the field
naming its kind, and from then on the watched bytes read as 01. Without watchpoints "c" ends the
program. With --watch-pc HEX the pc is HEX from a watchpoint's stop on, so that a breakpoint there
explains the same stop.

With --runs a resumed program runs until the debugger sends the interrupt byte (0x03), and then
stops with SIGINT.

With --watch-before N the watchpoint hardware reports a write before the store runs, with the pc
still at the store: a "c" stops there at once while a watchpoint is set, and only a "s" makes the
store, which puts one more than before in the watched word (big-endian). After N stores "c" ends
the program. A debugger that resumes at the store without stepping sees it stop there again; after
20 such stops in a row the program ends with status 0x7f.
"""

import os
import random
import struct

import sys

from packet_framing import Peer, checksum, escape, unescape

REGISTERS = 90
REGISTER_BYTES = 8
PC_REGISTER = 37
PC = "ffffffff80010020"


def physical(address):
    """Memory is 32 bits wide: the debugger may send an address whole or masked."""
    return address & 0xFFFFFFFF


class Line(Peer):
    def __init__(self):
        super().__init__(sys.stdin.buffer, sys.stdout.buffer)
        self.garble = False
        self.chaos = None

    def mangle(self, body):
        """A reply spoilt as a faulty peer spoils it; None when nothing more is to be sent."""
        chaos = self.chaos
        kind = chaos.randrange(12)
        if kind == 0:
            return body[:chaos.randrange(len(body) + 1)]
        if kind == 1:
            return "".join(chaos.choice("0123456789abcdefxEOKTSW;:,*}$#") for _ in
                           range(chaos.randrange(64)))
        if kind == 2:
            return chaos.choice("fx0}") * chaos.randrange(1, 40000)
        if kind == 3:
            return body + "*" + chr(chaos.randrange(32, 127))
        if kind == 4:
            return "E" + "".join(chaos.choice("0123456789abcdef.") for _ in range(chaos.randrange(4)))
        if kind == 5:
            return ""
        if kind == 6:
            return "T%02x" % chaos.randrange(256) + "".join(
                chaos.choice("0123456789abcdef:;thread,corewatch") for _ in range(chaos.randrange(60)))
        if kind == 7:
            # A frame cut short by the start of another, which is the reply.
            self.out.write(b"$" + body[:3].encode("latin-1"))
            return body
        if kind == 8:
            self.out.write(bytes(chaos.randrange(256) for _ in range(chaos.randrange(16))))
            return body
        if kind == 9:
            notify(self, "Stop:T05thread:%x;" % chaos.randrange(1, 4))
            return body
        if kind == 10:
            # A checksum that is no number, then the reply again unasked.
            self.out.write(b"$" + body.encode("latin-1") + b"#zz")
            return body
        return "O" + "".join(chaos.choice("0123456789abcdef") for _ in range(chaos.randrange(9)))

    def send(self, body):
        if self.chaos and self.chaos.random() < self.chaos_rate:
            body = self.mangle(body)
            if body is None:
                return
        super().send(body.encode("latin-1"))

    def sum_to_send(self, body):
        """With --garble, the first transmission of the session carries a wrong checksum."""
        right = checksum(body)
        if self.garble:
            self.garble = False
            if right != b"00":
                return b"00"
        return right


def register_list(values, width):
    regs = ["00" * width] * REGISTERS
    regs[PC_REGISTER] = PC[-2 * width:]
    for number, value in values.items():
        regs[number] = value
    return regs


def registers(values, width, count=REGISTERS):
    return "".join(register_list(values, width)[:count])


class Target:
    def __init__(self, options):
        self.options = options
        self.memory = {}
        self.files = {}
        self.next_fd = 3
        self.agent = None
        self.non_stop = False
        self.asked = 0
        # Non-stop mode: the threads that run, the stops still to be handed out one a
        # "vStopped", and whether a notification waits for its "vStopped".
        self.running = set()
        self.exited = set()
        self.reports = []
        self.notified = False

    def read(self, address, length):
        return bytes(self.memory.get(physical(address + i), 0) for i in range(length))

    def write(self, address, data):
        for i, byte in enumerate(data):
            self.memory[physical(address + i)] = byte

    def hostio(self, request):
        """Answers a vFile request (bytes after "vFile:") as bytes."""
        name, _, args = request.partition(b":")
        fields = args.split(b",", 2 if name == b"pwrite" else -1)
        try:
            if name == b"open":
                flags = int(fields[1], 16)
                mode = os.O_RDONLY
                if flags & 0x2:
                    mode = os.O_RDWR
                elif flags & 0x1:
                    mode = os.O_WRONLY
                for bit, host in ((0x200, os.O_CREAT), (0x400, os.O_TRUNC), (0x8, os.O_APPEND)):
                    if flags & bit:
                        mode |= host
                fd = os.open(bytes.fromhex(fields[0].decode()), mode, int(fields[2], 16))
                self.files[self.next_fd] = fd
                self.next_fd += 1
                return b"F%x" % (self.next_fd - 1)
            if name == b"pread":
                fd, count, offset = (int(f, 16) for f in fields)
                data = os.pread(self.files[fd], count, offset)
                return b"F%x;" % len(data) + escape(data)
            if name == b"pwrite":
                fd, offset = int(fields[0], 16), int(fields[1], 16)
                data = unescape(fields[2])
                if self.options.short_writes:
                    data = data[:100]
                written = os.pwrite(self.files[fd], data, offset)
                return b"F%x" % (written + (1 if self.options.overclaim else 0))
            if name == b"close":
                os.close(self.files.pop(int(fields[0], 16)))
                return b"F0"
            if name == b"unlink":
                os.unlink(bytes.fromhex(fields[0].decode()))
                return b"F0"
        except KeyError:
            return b"F-1,9"
        except OSError as failure:
            return b"F-1,%x" % {2: 2, 13: 13, 21: 21}.get(failure.errno, 5)
        return b""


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

    def __init__(self, target):
        self.target = target
        self.set = []
        self.fired = []
        self.before = None
        self.stores = 0
        self.unstepped = 0
        self.watched = None
        self.stop_pc = None

    def store_first(self, body):
        """The hardware of --watch-before, which stops before the store."""
        if body == "c":
            if not self.set or self.stores >= self.before:
                return "W00"
            self.unstepped += 1
            if self.unstepped > 20:
                return "W7f"
            kind, address, length = self.set[-1]
            self.watched = address
            return "T05%s:%x;" % (self.KINDS[kind], address)
        if body == "s":
            if self.watched is not None and self.stores < self.before:
                self.stores += 1
                self.target.write(self.watched, struct.pack(">I", self.stores))
            self.unstepped = 0
            return "S05"
        return None

    def answer(self, body):
        if body[:2] in ("Z2", "Z3", "Z4"):
            kind, address, length = body[1], *body[3:].split(",")
            self.set.append((kind, int(address, 16), int(length, 16)))
            return "OK"
        if body[:2] in ("z2", "z3", "z4"):
            kind, address, length = body[1], *body[3:].split(",")
            gone = (kind, physical(int(address, 16)), int(length, 16))
            self.set = [w for w in self.set if (w[0], physical(w[1]), w[2]) != gone]
            return "OK"
        if self.before is not None:
            return self.store_first(body)
        if body == "c" and self.set:
            kind, address, length = self.set[-1]
            self.fired.append((address, length))
            if self.stop_pc is not None:
                self.target.values[PC_REGISTER] = self.stop_pc
            return "T05%s:%x;" % (self.KINDS[kind], address)
        if body == "s" and (self.set or self.fired):
            # Stepping past the access that fired, with the watchpoints lifted.
            return "S05"
        return None

    def overlay(self, address, data):
        """The bytes read at an address, with those of a watchpoint that fired reading as 01."""
        address = physical(address)
        return bytes(1 if any(physical(a) <= address + i < physical(a) + n for a, n in self.fired)
                     else byte
                     for i, byte in enumerate(data))


# What an answer is when the stub has already sent all it had to.
NO_REPLY = object()


def notify(line, body):
    """Sends a notification, which is never acknowledged."""
    line.notify(body.encode("latin-1"))


def thread_answer(line, target, body):
    """The thread packets, and the resumes and stops of non-stop mode; None for any other."""
    threads = target.options.threads
    if body.startswith("qXfer:threads:read::") and target.options.threads_xml:
        # The document in pieces of at most 40 bytes, whatever was asked, to be read on.
        offset, length = (int(f, 16) for f in body[20:].split(","))
        document = "<threads>" + "".join(
            '<thread id="%x" core="%d">%s</thread>' % (n, n - 1, "busy" if n % 2 == 0 else "idle")
            for n in range(1, threads + 1)) + "</threads>"
        piece = document[offset:offset + min(length, 40)]
        return ("l" if offset + len(piece) >= len(document) else "m") + piece
    if body == "qfThreadInfo":
        return "m" + ",".join("%x" % n for n in range(1, threads + 1) if n not in target.exited)
    if body == "qsThreadInfo":
        return "l"
    if body == "qC":
        return "QC1"
    if body.startswith("T") and not body.startswith("T0"):
        n = int(body[1:], 16)
        return "OK" if 1 <= n <= threads and n not in target.exited else "E01"
    if body.startswith("QNonStop:"):
        target.non_stop = body == "QNonStop:1"
        return "OK"
    if body == "vCont?":
        return "vCont;c;C;s;S;t"
    if not target.non_stop:
        return None
    if body == "?":
        # Every stopped thread is reported afresh, whatever was still to be drained.
        stopped = [n for n in range(1, threads + 1) if n not in target.running | target.exited]
        target.reports = ["T05thread:%x;" % n for n in stopped[1:]]
        if target.options.late_notice and stopped:
            notify(line, "Stop:T05thread:%x;" % stopped[-1])
        return "T05thread:%x;" % stopped[0] if stopped else "OK"
    if body == "vStopped":
        if target.reports:
            return target.reports.pop(0)
        target.notified = False
        return "OK"
    if body.startswith("vCont;"):
        line.send("OK")
        for stop in non_stop_resume(target, body[6:].split(";")):
            if target.notified:
                target.reports.append(stop)
            else:
                target.notified = True
                notify(line, "Stop:" + stop)
        return NO_REPLY
    return None


def non_stop_resume(target, actions):
    """The stops that a vCont's actions cause at once, in thread order.

    An action without a thread is for every thread that no earlier action named. A resumed
    thread stops again at once (with SIGTRAP) unless it is a --busy one, which runs until a "t"
    stops it (with no signal); a stopped thread that a "t" names is reported again.
    """
    named, stops = set(), []
    everyone = [n for n in range(1, target.options.threads + 1) if n not in target.exited]
    for action in actions:
        verb, _, thread = action.partition(":")
        chosen = [int(thread, 16)] if thread else [n for n in everyone if n not in named]
        named.update(chosen)
        for n in chosen:
            if n in target.exited:
                continue
            if verb == "t":
                if n in target.running:
                    target.running.discard(n)
                    stops.append((n, "T00thread:%x;" % n))
                elif thread:
                    # A stopped thread named alone is reported again, with its trap.
                    stops.append((n, "T05thread:%x;" % n))
            elif n in target.options.exits:
                target.exited.add(n)
            elif n in target.options.busy:
                target.running.add(n)
            else:
                stops.append((n, "T05thread:%x;" % n))
    return [stop for _, stop in sorted(stops)]


def crc32_mpeg2(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def flash_answer(target, body):
    """The memory map with its one flash region, and the flash packets; None for any other."""
    start, length = target.options.flash
    if body.startswith(b"qXfer:memory-map:read::"):
        offset, size = (int(f, 16) for f in body[23:].split(b","))
        document = ('<memory-map><memory type="ram" start="0x0" length="0x%x"/>'
                    '<memory type="flash" start="0x%x" length="0x%x">'
                    '<property name="blocksize">0x1000</property></memory>'
                    '<memory type="ram" start="0x%x" length="0x%x"/></memory-map>'
                    % (start, start, length, start + length, 2 ** 64 - start - length))
        piece = document[offset:offset + size]
        return ("l" if offset + len(piece) >= len(document) else "m") + piece
    if body.startswith(b"vFlashErase:"):
        address, size = (int(f, 16) for f in body[12:].split(b","))
        target.write(address, b"\xff" * size)
        return "OK"
    if body.startswith(b"vFlashWrite:"):
        address, data = body[12:].split(b":", 1)
        target.write(int(address, 16), unescape(data))
        return "OK"
    if body == b"vFlashDone":
        return "OK"
    if body.startswith((b"X", b"M")):
        # Flash is written only by the flash packets.
        address = physical(int(body[1:].split(b",")[0], 16))
        if physical(start) <= address < physical(start) + length:
            return "E01"
    return None


def answer(line, target, body, values, width):
    reply = target.watches.answer(body.decode("latin-1"))
    if reply is not None:
        return reply
    if target.agent:
        reply = target.agent.answer(body.decode("latin-1"))
        if reply is not None:
            return reply
    threads = target.options.threads
    if body.startswith(b"qSupported"):
        features = "PacketSize=200"
        if target.agent:
            features += ";ConditionalTracepoints+"
        if target.options.disconnected:
            features += ";DisconnectedTracing+"
        if target.options.non_stop:
            features += ";QNonStop+"
        if target.options.threads_xml:
            features += ";qXfer:threads:read+"
        if target.options.reverse:
            features += ";ReverseContinue+;ReverseStep+"
        if target.options.flash:
            features += ";qXfer:memory-map:read+"
        return features
    if threads:
        reply = thread_answer(line, target, body.decode("latin-1"))
        if reply is not None:
            return reply
    if body == b"?":
        return "S05"
    if body == b"g":
        return registers(values, width, target.options.count)
    if body.startswith(b"G"):
        block = body[1:].decode()
        for number in range(min(target.options.count, len(block) // (2 * width))):
            target.values[number] = block[2 * width * number:2 * width * (number + 1)]
        return "OK"
    if body.startswith(b"p") and target.options.single:
        number = int(body[1:], 16)
        if number >= REGISTERS:
            return "E01"
        return register_list(values, width)[number]
    if body.startswith(b"P") and target.options.single:
        number, value = body[1:].decode().split("=")
        target.values[int(number, 16)] = value
        return "OK"
    if body.startswith(b"m"):
        address, length = (int(f, 16) for f in body[1:].split(b","))
        return target.watches.overlay(address, target.read(address, length)).hex()
    if body.startswith(b"M"):
        header, data = body[1:].split(b":", 1)
        target.write(int(header.split(b",")[0], 16), bytes.fromhex(data.decode()))
        return "OK"
    if body.startswith(b"X"):
        header, data = body[1:].split(b":", 1)
        target.write(int(header.split(b",")[0], 16), unescape(data))
        return "OK"
    if body in (b"bc", b"bs") and target.options.reverse:
        return "S05"
    if target.options.flash:
        reply = flash_answer(target, body)
        if reply is not None:
            return reply
    if body.startswith(b"qSearch:memory:"):
        start, length, pattern = body[15:].split(b";", 2)
        start, length, pattern = int(start, 16), int(length, 16), unescape(pattern)
        found = target.read(start, length).find(pattern)
        return "0" if found < 0 else "1,%x" % (start + found)
    if body.startswith(b"qCRC:"):
        address, length = (int(f, 16) for f in body[5:].split(b","))
        return "C%x" % crc32_mpeg2(target.read(address, length))
    if body == b"qOffsets":
        return target.options.offsets
    if body.startswith(b"qSymbol:"):
        # Asks for each --symbol in turn; what the debugger answered is in the log.
        if target.asked < len(target.options.symbols):
            target.asked += 1
            return "qSymbol:" + target.options.symbols[target.asked - 1].encode().hex()
        return "OK"
    if body.startswith(b"qRcmd,"):
        # A monitor command is echoed as console output, then as the result.
        command = bytes.fromhex(body[6:].decode())
        line.send("O" + (b"running " + command + b"\n").hex())
        return (b"done " + command + b"\n").hex()
    if body.startswith(b"vFile:") and target.options.hostio:
        return target.hostio(body[6:]).decode("latin-1")
    if target.options.runs and (body == b"c" or body.startswith(b"vCont;c")):
        while True:
            byte = line.inp.read(1)
            if not byte:
                return None
            if byte == b"\x03":
                return "S02"
    if body in (b"c", b"s") or body.startswith((b"vCont;c", b"vCont;s")):
        for request in target.options.fileio:
            line.send(request)
            # The debugger reads and writes memory for the request before it answers.
            while True:
                reply = line.read_packet()
                if reply is None:
                    return None
                target.log(reply)
                if reply.startswith(b"F"):
                    break
                line.send(answer(line, target, reply, values, width))
        return "W00"
    return ""


class Options:
    fileio = []
    hostio = short_writes = overclaim = non_stop = False
    threads = 0
    offsets = ""
    threads_xml = False
    count = REGISTERS
    reverse = False
    flash = None
    disconnected = False
    single = False
    symbols = []
    busy = []
    exits = []
    log_file = None
    runs = False
    late_notice = False


def main():
    args = sys.argv[1:]
    line = Line()
    silent, refused, answers = [], [], []
    values = {}
    width = REGISTER_BYTES
    options = Options()
    options.fileio = []
    options.symbols = []
    options.busy = []
    options.exits = []
    target = Target(options)
    target.watches = Watches(target)
    target.values = values

    def log(body):
        if options.log_file:
            with open(options.log_file, "ab") as out:
                out.write(body + b"\n")

    target.log = log
    while args:
        word = args.pop(0)
        if word == "--garble":
            line.garble = True
        elif word == "--chaos":
            seed, _, rate = args.pop(0).partition(",")
            line.chaos = random.Random(int(seed))
            line.chaos_rate = float(rate or 0.4)
        elif word == "--silent":
            silent.append(args.pop(0))
        elif word == "--refuse":
            refused.append(args.pop(0))
        elif word == "--answer":
            answers.append(args.pop(0).split("=", 1))
        elif word == "--register":
            number, value = args.pop(0).split("=")
            values[PC_REGISTER if number == "pc" else int(number)] = value
        elif word == "--width":
            width = int(args.pop(0))
        elif word == "--count":
            options.count = int(args.pop(0))
        elif word == "--single-registers":
            options.single = True
        elif word == "--reverse":
            options.reverse = True
        elif word == "--disconnected":
            # A run that an earlier session started and left going.
            options.disconnected = True
            target.agent = Agent(0, width)
            target.agent.running = target.agent.ran = True
            target.agent.tracepoints.append((1, "ffffffff80010100"))
            target.agent.pieces.append("T1:ffffffff80010100:E:0:0")
            # Its actions count $counter up twice, so that one action piece comes twice.
            target.agent.pieces += ["A1:ffffffff80010100:X0b,2c00012201022d00012927"] * 2
            target.agent.variables.append((1, 5, b"counter".hex()))
        elif word == "--flash":
            options.flash = tuple(int(f, 16) for f in args.pop(0).split(","))
        elif word == "--memory":
            address, data = args.pop(0).split("=")
            target.write(int(address, 16), bytes.fromhex(data))
        elif word == "--fileio":
            options.fileio.append(args.pop(0))
        elif word == "--log":
            options.log_file = args.pop(0)
        elif word == "--hostio":
            options.hostio = True
        elif word == "--short-writes":
            options.short_writes = True
        elif word == "--overclaim":
            options.overclaim = True
        elif word == "--offsets":
            options.offsets = args.pop(0)
        elif word == "--symbol":
            options.symbols.append(args.pop(0))
        elif word == "--threads":
            options.threads = int(args.pop(0))
        elif word == "--threads-xml":
            options.threads_xml = True
        elif word == "--non-stop":
            options.non_stop = True
        elif word == "--busy":
            options.busy.append(int(args.pop(0)))
        elif word == "--exits":
            options.exits.append(int(args.pop(0)))
        elif word == "--late-notice":
            options.late_notice = True
        elif word == "--runs":
            options.runs = True
        elif word == "--watch-pc":
            target.watches.stop_pc = args.pop(0)
        elif word == "--watch-before":
            target.watches.before = int(args.pop(0))
        elif word == "--trace":
            target.agent = Agent(int(args.pop(0)), width)
    while True:
        body = line.read_packet()
        if body is None:
            return
        log(body)
        text = body.decode("latin-1")
        if text == "k":
            return
        if any(text.startswith(p) for p in silent):
            continue
        if any(text.startswith(p) for p in refused):
            line.send("")
            continue
        canned = [reply for prefix, reply in answers if text.startswith(prefix)]
        if canned:
            line.send(canned[0])
            continue
        reply = answer(line, target, body, {n: v.rjust(2 * width, "0") for n, v in values.items()},
                       width)
        if reply is None:
            return
        if reply is not NO_REPLY:
            line.send(reply)


main()
