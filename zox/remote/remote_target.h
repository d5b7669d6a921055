// The remote target: a debugging stub reached over a serial line ("target remote NAME",
// "target extended-remote NAME"), spoken to in the packets of packet.h.
//
// The register block of the "g" packet holds the raw registers in the debugger's order, each in
// its own size; a stub may send fewer, and the registers past its reply are then unavailable.
// Optional packets (packet_config.h) are tried once and remembered as unsupported when the stub
// answers with an empty reply; the debugger then falls back to G, M and memory breakpoints.

#pragma once

#include <string_view>

void _initialize_remote();
/// The command "compare-sections".
void initialize_compare_sections();
