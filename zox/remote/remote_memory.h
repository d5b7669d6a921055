// Target memory over the remote protocol: "m" reads, "X" (escaped 8-bit data) or "M" (hex)
// writes, flash programming, searches on the stub, and the named objects of the partial-transfer
// operation.
//
// A long transfer is cut to the packet size, and a long write into pieces that end on 16-byte
// boundaries, so that the stub sees the same packets whatever the caller's chunks. Memory errors
// of the stub are never raised here: they become EIO and a short count for the caller to judge.

#pragma once

#include <vector>

#include "zox/base/defs.h"
#include "zox/target/target.h"

struct mem_region;

/// The address with only its low `set remoteaddresssize` bits (by default the architecture's
/// address width) kept.
CORE_ADDR remote_address_masked(CORE_ADDR address);

/// Bytes read, or 0 with errno EIO when the stub refused.
int remote_read_bytes(CORE_ADDR address, zox_byte *buffer, int count);
/// Bytes written (perhaps fewer than asked), or 0 with errno EIO when the stub refused.
int remote_write_bytes(CORE_ADDR address, const zox_byte *bytes, int count);

int remote_xfer_memory(CORE_ADDR address, zox_byte *buffer, int length, int write, mem_region *,
                       target_ops *self);
LONGEST remote_xfer_partial(target_ops *self, target_object object, const char *annex,
                            zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                            LONGEST length);

std::vector<mem_region> remote_memory_map(target_ops *self);
void remote_flash_erase(target_ops *self, ULONGEST address, LONGEST length);
void remote_flash_done(target_ops *self);
/// 1 and the address when found, 0 when not, -1 when memory cannot be searched.
int remote_search_memory(target_ops *self, CORE_ADDR start, ULONGEST length,
                         const zox_byte *pattern, ULONGEST pattern_length, CORE_ADDR *found);

/// The setting "remoteaddresssize".
void initialize_remote_memory();
