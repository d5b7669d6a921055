// The assembler: one pass over the sources collects frags, symbols and fixups; the writer then
// settles the addresses and makes the object file.
//
// Its state is global, so a process can run it only once.

#pragma once

/// Returns the exit status.
int assembler_main(int argc, char **argv);
