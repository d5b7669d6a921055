// Splitting a download between ordinary memory and flash, and erasing flash by blocks.

#include "zox/target/memory_blocks.h"

#include <algorithm>
#include <vector>

#include "zox/base/errors.h"
#include "zox/target/memory.h"
#include "zox/target/memory_regions.h"
#include "zox/target/target.h"

namespace {

using request_list = std::vector<memory_write_request>;

// Equal begins count as equal, so the stable sorts below keep requests for the same address in the
// order they were given.
bool by_begin(const memory_write_request &a, const memory_write_request &b) {
  return a.begin < b.begin;
}

/// Adds to `list` the parts of the requests that lie in [lo, hi); a `hi` of 0 is the end of the
/// address space.
void claim_memory(request_list &list, const request_list &requests, ULONGEST lo, ULONGEST hi) {
  // A request that straddles a region border is cut, and each region takes its own part. With a
  // region that starts at 0x200, the request [0x100, 0x300) gives [0x200, 0x300), and `data` moves
  // on by 0x100 so that it still matches the new begin.
  for (const memory_write_request &r : requests) {
    if (r.end <= lo || (hi != 0 && r.begin >= hi)) continue;
    memory_write_request part = r;
    if (part.begin < lo) {
      if (part.data) part.data += lo - part.begin;
      part.begin = lo;
    }
    if (hi != 0 && part.end > hi) part.end = hi;
    list.push_back(part);
  }
}

void split_regular_and_flash(const request_list &requests, request_list &regular,
                             request_list &flash) {
  // Walks the address space from 0 up to the region whose hi is 0. Gaps are covered too, because
  // the lookup makes up a region for them. Any mode but flash goes to `regular`. As regions come
  // in rising order, sorted requests give two sorted lists.
  ULONGEST address = 0;
  for (;;) {
    const mem_region region = lookup_mem_region(address);
    claim_memory(region.attrib.mode == MEM_FLASH ? flash : regular, requests, region.lo, region.hi);
    if (region.hi == 0) break;
    address = region.hi;
  }
}

request_list compute_erase_list(const request_list &flash) {
  request_list erased;
  // Needs `flash` sorted by begin, since a new range is compared only with the last one. The split
  // left each request inside one region, so one block size holds for both its ends. With blocks of
  // 0x100 bytes, [0x110, 0x120) gives [0x100, 0x200), and [0x180, 0x220) then extends that to
  // [0x100, 0x300).
  for (const memory_write_request &r : flash) {
    const ULONGEST begin = block_boundaries(r.begin).begin;
    const ULONGEST end = block_boundaries(r.end - 1).end;
    if (!erased.empty() && erased.back().end >= begin) {
      erased.back().end = end;
    } else {
      erased.push_back({.begin = begin, .end = end});
    }
  }
  return erased;
}

/// The erased bytes that no flash request writes.
request_list compute_garbled_blocks(const request_list &erased, const request_list &flash) {
  request_list garbled;
  for (memory_write_request e : erased) {
    bool done = false;
    // `e.begin` moves up as the range is accounted for. For the erased range [0x100, 0x300) and
    // the writes [0x110, 0x120) and [0x180, 0x220), the pieces are [0x100, 0x110), [0x120, 0x180)
    // and [0x220, 0x300).
    for (std::size_t w = 0; w < flash.size() && !done;) {
      const memory_write_request &written = flash[w];
      if (written.end <= e.begin) {
        ++w;
      } else if (written.begin >= e.end) {
        garbled.push_back({.begin = e.begin, .end = e.end});
        done = true;
      } else if (written.begin <= e.begin && written.end >= e.end) {
        done = true;
      } else if (written.begin > e.begin) {
        garbled.push_back({.begin = e.begin, .end = written.begin});
        e.begin = written.begin;
      } else {
        e.begin = written.end;
        ++w;
      }
    }
    if (!done) garbled.push_back({.begin = e.begin, .end = e.end});
  }
  return garbled;
}

}  // namespace

flash_block block_boundaries(CORE_ADDR address) {
  const mem_region &region = lookup_mem_region(address);
  zox_assert(region.attrib.mode == MEM_FLASH);
  // A map may leave the size unset or give 0, which no block can have.
  if (region.attrib.blocksize <= 0) error(_("Flash block size is not set"));
  const ULONGEST size = static_cast<ULONGEST>(region.attrib.blocksize);
  const ULONGEST begin = address / size * size;
  return {.begin = begin, .end = begin + size};
}

int target_write_memory_blocks(std::span<const memory_write_request> requests,
                               flash_preserve_mode preserve,
                               void (*progress)(ULONGEST bytes, void *baton)) {
  for (const memory_write_request &r : requests) zox_assert(r.end != 0);
  request_list sorted(requests.begin(), requests.end());
  std::stable_sort(sorted.begin(), sorted.end(), by_begin);

  request_list regular, flash;
  split_regular_and_flash(sorted, regular, flash);
  const request_list erased = compute_erase_list(flash);
  const request_list garbled = compute_garbled_blocks(erased, flash);

  std::vector<std::vector<zox_byte>> preserved;
  if (!garbled.empty() && preserve == flash_preserve) {
    for (memory_write_request piece : garbled) {
      zox_assert(piece.data == nullptr);
      // When the outer vector grows, it moves the inner ones and their buffers stay in place, so
      // the data pointers already stored in `flash` remain valid. The reads must come before the
      // erase, which would destroy these bytes.
      std::vector<zox_byte> &bytes = preserved.emplace_back(piece.end - piece.begin);
      if (int status = target_read_memory(piece.begin, bytes)) return status;
      piece.data = bytes.data();
      flash.push_back(piece);
    }
    std::stable_sort(flash.begin(), flash.end(), by_begin);
  }

  // Ordinary memory goes first, so a short write returns before any flash block has been erased.
  for (const memory_write_request &r : regular) {
    const LONGEST length = static_cast<LONGEST>(r.end - r.begin);
    if (target_write_with_progress(current_target.beneath, TARGET_OBJECT_MEMORY, nullptr, r.data,
                                   r.begin, length, progress, r.baton) != length) {
      return -1;
    }
  }

  if (!erased.empty()) {
    for (const memory_write_request &e : erased) target_flash_erase(e.begin, e.end - e.begin);
    for (const memory_write_request &r : flash) {
      const LONGEST length = static_cast<LONGEST>(r.end - r.begin);
      if (target_write_with_progress(&current_target, TARGET_OBJECT_FLASH, nullptr, r.data, r.begin,
                                     length, progress, r.baton) != length) {
        error(_("Error writing data to flash"));
      }
    }
    target_flash_done();
  }
  return 0;
}
