"""Makes a MIPS executable of bare instruction words, so that the simulator can be tested alone.

usage: python3 -m word_program FILE [little] [at=ADDRESS] [lma=ADDRESS] HEXADECIMAL-WORD...

The words are the section .text and the function `start`, which is the entry point.
"""
import struct
import sys

HEADER_SIZE, SEGMENT_SIZE, SECTION_SIZE, SYMBOL_SIZE = 52, 32, 40, 16
NAMES = b"\0.text\0.symtab\0.strtab\0start\0"


def write(path, words, little=False, at=0x80020000, lma=None):
    def pack(layout, *values):
        return struct.pack(("<" if little else ">") + layout, *values)

    def section(name, kind, flags, address, offset, size, link=0, info=0, entry_size=0):
        return pack("10I", NAMES.index(name), kind, flags, address, offset, size, link, info, 4, entry_size)

    text = pack(f"{len(words)}I", *words)
    symbols = bytes(SYMBOL_SIZE) + pack("3I2BH", NAMES.index(b"start"), at, len(text), 0x12, 0, 1)
    text_at = HEADER_SIZE + SEGMENT_SIZE
    symbols_at = text_at + len(text)
    sections_at = symbols_at + len(symbols)
    names_at = sections_at + 4 * SECTION_SIZE

    header = b"\x7fELF\1" + bytes([1 if little else 2, 1]) + bytes(9)
    header += pack("2H5I6H", 2, 8, 1, at, HEADER_SIZE, sections_at, 0, HEADER_SIZE, SEGMENT_SIZE, 1,
                   SECTION_SIZE, 4, 3)
    segment = pack("8I", 1, text_at, at, at if lma is None else lma, len(text), len(text), 5, 4)
    sections = (bytes(SECTION_SIZE) + section(b".text", 1, 6, at, text_at, len(text))
                + section(b".symtab", 2, 0, 0, symbols_at, len(symbols), 3, 1, SYMBOL_SIZE)
                + section(b".strtab", 3, 0, 0, names_at, len(NAMES)))
    with open(path, "wb") as file:
        file.write(header + segment + text + symbols + sections + NAMES)


def main(path, *arguments):
    words, settings = [], {}
    for argument in arguments:
        name, _, value = argument.partition("=")
        if value or name == "little":
            settings[name] = int(value, 0) if value else True
        else:
            words.append(int(argument, 16))
    write(path, words, **settings)


if __name__ == "__main__":
    main(*sys.argv[1:])
