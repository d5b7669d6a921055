// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

// The remote target does not yet guess a description from the size of a register packet, so the
// guesses the architectures offer are not kept.
void register_remote_g_packet_guess(zoxarch *, int, const target_desc *) {}
