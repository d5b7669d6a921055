"""Serves a command on the master side of a new pseudo-terminal, as a stub behind a serial port.

    pty_line.py COMMAND [ARGUMENT]...

It prints the terminal's name, closes its standard output, and ends when the command does.
"""

import os
import pty
import subprocess
import sys
import tty

master, slave = pty.openpty()
tty.setraw(master)
command = subprocess.Popen(sys.argv[1:], stdin=master, stdout=master)
print(os.ttyname(slave), flush=True)
sys.stdout.close()
command.wait()
