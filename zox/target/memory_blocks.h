// Writing a list of memory blocks, as a download does: ordinary memory is written directly;
// flash, as the target's memory map describes it, is erased in whole erase blocks first.

#pragma once

#include <span>

#include "zox/base/defs.h"

/// One block of a download: the bytes for [begin, end), and what the progress reporter is given.
struct memory_write_request {
  ULONGEST begin = 0;
  ULONGEST end = 0;  ///< One past the last address; never 0.
  zox_byte *data = nullptr;
  void *baton = nullptr;
};

/// Whether flash bytes that are erased but not written keep their old contents.
enum flash_preserve_mode : int { flash_preserve, flash_discard };

/// Writes every request; 0 on success, -1 when an ordinary write comes up short, or the status
/// of a failed read of preserved bytes. A short flash write is an error. The caller's list is not
/// changed.
int target_write_memory_blocks(std::span<const memory_write_request> requests,
                               flash_preserve_mode preserve,
                               void (*progress)(ULONGEST bytes, void *baton));

/// The erase block that holds `address`, which must lie in flash.
struct flash_block {
  ULONGEST begin;
  ULONGEST end;
};
flash_block block_boundaries(CORE_ADDR address);
