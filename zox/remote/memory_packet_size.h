// The user's limits on the size of memory packets ("set remote memory-read-packet-size",
// "set remote memory-write-packet-size"): a number, or "fixed" to use it as it stands rather than
// within what the stub allows.

#pragma once

/// The usable size of one memory packet, in characters.
long get_memory_read_packet_size();
long get_memory_write_packet_size();

void initialize_memory_packet_size();
