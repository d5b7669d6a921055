// Memory regions: how the debugger may touch ranges of target memory (read-write, read-only,
// write-only, flash; access width; caching). The user defines them with "mem"; a target may
// supply a memory map instead. Addresses outside every region get a made-up region around them.

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"

enum mem_access_mode : int {
  MEM_NONE = 0,
  MEM_RW = 1,
  MEM_RO = 2,
  MEM_WO = 3,
  MEM_FLASH = 4,
};

enum mem_access_width : int {
  MEM_WIDTH_UNSPECIFIED,
  MEM_WIDTH_8,
  MEM_WIDTH_16,
  MEM_WIDTH_32,
  MEM_WIDTH_64
};

struct mem_attrib {
  mem_access_mode mode = MEM_RW;
  mem_access_width width = MEM_WIDTH_UNSPECIFIED;
  bool hwbreak = false;
  bool cache = false;
  bool verify = false;
  int blocksize = -1;  ///< Flash erase block size; -1 when not set.
};

struct mem_region {
  CORE_ADDR lo = 0;
  CORE_ADDR hi = 0;  ///< One past the end; 0 runs to the end of the address space.
  int number = 0;
  bool enabled_p = true;
  mem_attrib attrib;
};

/// The enabled region that holds the address, or a region made up for the gap around it, which
/// the next lookup overwrites.
const mem_region &lookup_mem_region(CORE_ADDR address);
/// Forgets the target's regions; they are asked for again at the next lookup.
void invalidate_target_mem_regions();
/// The regions of a memory-map document; nothing when it does not parse.
std::optional<std::vector<mem_region>> parse_memory_map(std::string_view memory_map);
/// The regions of the first layer from the top that has a memory map, sorted; empty when none.
std::vector<mem_region> target_memory_map();
