// The target data cache: copies of target memory in 64-byte lines, so that nearby reads of a
// cacheable region or of the stack are served on the host. Writes go through to the target, then
// update the lines already cached. Emptied whenever the program may have changed memory.

#pragma once

#include <array>
#include <deque>
#include <map>

#include "zox/base/defs.h"
#include "zox/target/ptid.h"

struct target_ops;

class dcache {
public:
  static constexpr int line_size = 64;
  static constexpr int max_lines = 4096;

  struct line {
    CORE_ADDR addr = 0;
    std::array<zox_byte, line_size> data{};
    int refs = 0;
  };

  void invalidate();
  /// Moves `length` bytes; answers the count done, or what the target's write answered when it
  /// refused.
  int xfer_memory(target_ops *layer, CORE_ADDR address, zox_byte *buffer, int length, bool write);
  /// After a write that bypassed the cache: refreshes the lines it holds, creating none.
  void update(CORE_ADDR address, const zox_byte *buffer, int length);

  const std::map<CORE_ADDR, line> &lines() const { return lines_; }
  ptid owner() const { return owner_; }

private:
  line *hit(CORE_ADDR address);
  line &fresh_line(CORE_ADDR address);
  bool fill(line &block);
  void discard(CORE_ADDR address);

  std::map<CORE_ADDR, line> lines_;  ///< By line address.
  std::deque<CORE_ADDR> oldest_;     ///< Line addresses in the order they were filled.
  ptid owner_;
};

/// The one cache of the target stack.
dcache &target_dcache();
