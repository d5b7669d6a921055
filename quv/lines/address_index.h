// Address ranges, and finding all that hold an address however they nest or overlap.
#pragma once

#include <algorithm>
#include <bit>
#include <map>
#include <vector>

#include "quv/core/types.h"

struct address_range {
  quv_vma low = 0;
  quv_vma high = 0;  ///< Exclusive.

  quv_vma size() const { return high - low; }
  bool holds(quv_vma address) const { return low <= address && address < high; }
};

/// Ranges are filed by the magnitude of their size, so that a search need only look back as far as
/// the longest range of each magnitude could reach.
class address_index {
public:
  struct entry {
    address_range range;
    size_t owner;  ///< A number of the caller's choice.
  };

  void add(address_range range, size_t owner) {
    if (range.low >= range.high) return;
    by_magnitude_[std::bit_width(range.size())].emplace(range.low, entry{range, owner});
  }

  /// The ranges that hold the address, those of the highest owner first.
  std::vector<entry> find(quv_vma address) const {
    std::vector<entry> found;
    for (const auto &[magnitude, entries] : by_magnitude_) {
      const quv_vma reach = ~quv_vma{0} >> (64 - magnitude);
      for (auto at = entries.lower_bound(address - std::min(address, reach));
           at != entries.end() && at->first <= address; ++at) {
        if (at->second.range.holds(address)) found.push_back(at->second);
      }
    }
    std::ranges::sort(found, std::greater(), &entry::owner);
    return found;
  }

private:
  std::map<unsigned, std::multimap<quv_vma, entry>> by_magnitude_;
};
