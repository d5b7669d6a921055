"""Drives a program on a pseudo-terminal, as a user at a keyboard would.

    zox = debugger()                    # waits for the first prompt
    print(zox.command("show height"))   # what the command printed
    zox.send("sho\\t")
    zox.expect("show ")

Nothing here sleeps for a guessed time: each step waits for the text that proves the previous one
is over, or for the program to be waiting itself.
"""
import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import termios

PROMPT = "(zox) "
PATIENCE_SECONDS = 120


def control(letter):
    """The character typed by holding control with the letter."""
    return chr(ord(letter.upper()) - ord("@"))


def take_terminal():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Terminal:
    def __init__(self, *command, rows=1000, columns=200, **environment):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        # On an interrupt key the terminal sends the signal first and discards its pending output
        # after; an answer printed quickly in between would be lost and the wait for it never end.
        modes = termios.tcgetattr(slave)
        modes[3] |= termios.NOFLSH
        termios.tcsetattr(slave, termios.TCSANOW, modes)
        inherited = {name: value for name, value in os.environ.items()
                     if name not in ("COLUMNS", "LINES", "EMACS")}
        self.process = subprocess.Popen(
            command, stdin=slave, stdout=slave, stderr=slave, start_new_session=True,
            preexec_fn=take_terminal,
            env={**inherited, "TERM": "vt100", "INPUTRC": "/dev/null", **environment})
        os.close(slave)
        self.unread = ""

    def __del__(self):
        self.process.kill()

    def read_more(self):
        """Adds to the unread output, less returns, bells and escapes; false at its end."""
        if not select.select([self.master], [], [], PATIENCE_SECONDS)[0]:
            raise TimeoutError(f"no more output after {self.unread!r}")
        try:
            data = os.read(self.master, 65536).decode("latin-1")
        except OSError:
            return False
        self.unread = re.sub(r"[\r\a]|\x1b\[[0-9;?]*[A-Za-z]", "", self.unread + data)
        return bool(data)

    def send(self, keys):
        os.write(self.master, keys.encode())

    def expect(self, text):
        """Waits for the text and returns what came before it."""
        while text not in self.unread:
            if not self.read_more():
                raise EOFError(f"waiting for {text!r} after {self.unread!r}")
        before, _, self.unread = self.unread.partition(text)
        return before

    def wait_until_idle(self):
        """Waits until every thread of the program sleeps, as one that waits for what is typed does:
        the text a program prints before its read comes before the read itself."""
        tasks = f"/proc/{self.process.pid}/task"
        while True:
            states = []
            for task in os.listdir(tasks):
                with open(f"{tasks}/{task}/stat") as stat:
                    states.append(stat.read().rpartition(")")[2].split()[0])
            if all(state == "S" for state in states):
                return
            select.select([], [], [], 0.01)

    def command(self, line, prompt=PROMPT):
        """Types a line and returns what is printed up to the next prompt."""
        self.send(line + "\n")
        self.expect("\n")
        return self.expect(prompt).rstrip("\n")

    def finish(self):
        """Waits for the program to end and returns its status; its last words stay in `unread`."""
        while self.read_more():
            pass
        return self.process.wait()


def debugger(*arguments, **settings):
    terminal = Terminal("zox", "-nx", "-q", *arguments, **settings)
    terminal.expect(PROMPT)
    return terminal
