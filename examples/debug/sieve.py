"""Adds the command "show-primes", which reads the sieve out of the program's memory."""
import zox


class show_primes(zox.Command):
    """Lists the numbers that the sieve has left standing so far.
Usage: show-primes [LIMIT]"""

    def __init__(self):
        super().__init__("show-primes", zox.COMMAND_DATA)

    def invoke(self, argument, from_tty):
        composite = zox.parse_and_eval("composite")
        size = composite.type.sizeof
        limit = int(argument) if argument else size
        if not 0 < limit <= size:
            raise RuntimeError("the sieve holds %d numbers" % size)
        standing = [n for n in range(2, limit) if int(composite[n]) == 0]
        print("%d primes below %d: %s" % (len(standing), limit, " ".join(map(str, standing))))


show_primes()
