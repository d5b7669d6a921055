// Code ranges of units, functions and blocks, and the base address of a unit.

#include <algorithm>

#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/unit_context.h"

namespace {

// Turns a DIE's address attributes into code ranges, taken either from its low and high pc or from
// a range list in `cu.ranges`. List entries are relative to the base that dwarf2_find_base_address
// stores in `cu`, until the list itself selects another, so the base has to be set before such a
// list is walked. Bounds are returned without `cu.text_offset`; dwarf2_for_each_block_range adds
// it to what it reports.
ULONGEST all_ones(int size) { return size >= 8 ? ~ULONGEST{0} : (ULONGEST{1} << (8 * size)) - 1; }

/// Reads one address of the unit's size, raw, so that the all-ones marker can be seen.
ULONGEST raw_address(byte_reader &in, const dwarf2_cu &cu) {
  return in.unsigned_of_size(cu.unit.header.addr_size);
}

/// As the unit reads addresses: sign-extended where the target does that.
CORE_ADDR as_address(ULONGEST raw, const dwarf2_cu &cu) {
  int size = cu.unit.header.addr_size;
  if (!cu.unit.header.signed_addr || size >= 8) return raw;
  // Moves the address's sign bit to bit 63 and back: with 4-byte addresses the shift is 32, and
  // 0x80000000 becomes 0xffffffff80000000.
  int shift = 64 - 8 * size;
  return static_cast<CORE_ADDR>(static_cast<LONGEST>(raw << shift) >> shift);
}

/// Walks a range list, calling `each` with [start, end) of every range.  False when the list is
/// unusable.
bool walk_range_list(uint64_t offset, dwarf2_cu &cu, function_ref<void(CORE_ADDR, CORE_ADDR)> each,
                     bool &saw_range) {
  byte_reader in(cu.ranges, cu.unit.view.order, offset);
  int size = cu.unit.header.addr_size;
  CORE_ADDR base = cu.base_address;
  bool base_known = cu.base_known;
  saw_range = false;
  for (;;) {
    if (!in.holds(2, size)) {
      complaint(&symfile_complaints, _("Offset %d out of bounds for DW_AT_ranges attribute"),
                static_cast<int>(offset));
      return false;
    }
    ULONGEST first = raw_address(in, cu);
    ULONGEST second = raw_address(in, cu);
    // The end of the list is tested before a base is required, so an empty list is sound without
    // one; `saw_range` then stays false.
    if (first == 0 && second == 0) return true;
    // Compared raw: a 4-byte marker is 0xffffffff, which sign extension would widen past
    // all_ones(4). The second address becomes the base for the entries that follow, and no range
    // is reported.
    if (first == all_ones(size)) {
      base = as_address(second, cu);
      base_known = true;
      continue;
    }
    if (!base_known) {
      complaint(&symfile_complaints, _("Invalid .debug_ranges data (no base address)"));
      return false;
    }
    saw_range = true;
    // With base 0x1000, the pair 0x10, 0x20 is reported as [0x1010, 0x1020).
    each(base + as_address(first, cu), base + as_address(second, cu));
  }
}

std::optional<uint64_t> ranges_offset(const die_info *die, dwarf2_cu &cu) {
  found_attribute attr = dwarf2_attr(die, DW_AT_ranges, cu.unit);
  if (!attr) return std::nullopt;
  // An offset equal to the size is refused as well, since no entry can start there.
  if (attr->unsigned_value >= cu.ranges.size()) {
    complaint(&symfile_complaints, _("Offset %d out of bounds for DW_AT_ranges attribute"),
              static_cast<int>(attr->unsigned_value));
    return std::nullopt;
  }
  return attr->unsigned_value;
}

}  // namespace

void dwarf2_find_base_address(const die_info *die, dwarf2_cu &cu) {
  cu.base_known = false;
  cu.base_address = 0;
  found_attribute attr = dwarf2_attr(die, DW_AT_entry_pc, cu.unit);
  if (!attr) attr = dwarf2_attr(die, DW_AT_low_pc, cu.unit);
  if (attr) {
    cu.base_address = attr->unsigned_value;
    cu.base_known = true;
  }
}

pc_bounds dwarf2_get_pc_bounds(const die_info *die, dwarf2_cu &cu,
                               function_ref<void(CORE_ADDR, CORE_ADDR)> each_range) {
  pc_bounds bounds;
  if (found_attribute high = dwarf2_attr(die, DW_AT_high_pc, cu.unit)) {
    found_attribute low = dwarf2_attr(die, DW_AT_low_pc, cu.unit);
    // A high pc without a low pc yields nothing, and a range list on the same DIE is not
    // consulted.
    if (!low) return {};
    bounds = {pc_bounds_kind::low_high, low->unsigned_value, high->unsigned_value};
  } else if (auto offset = ranges_offset(die, cu)) {
    bool first = true, saw_range = false;
    CORE_ADDR low = 0, high = 0;
    bool sound = walk_range_list(
        *offset, cu,
        [&](CORE_ADDR start, CORE_ADDR end) {
          // Called while the list is still being walked, so ranges may have been reported even
          // when the list proves unusable or the bounds are rejected below.
          if (each_range) each_range(start, end);
          if (first || start < low) low = start;
          if (first || end > high) high = end;
          first = false;
        },
        saw_range);
    if (!sound || !saw_range) return {};
    bounds = {pc_bounds_kind::ranges, low, high};
  } else {
    return {};
  }
  if (bounds.high < bounds.low) return {};
  // A low bound of 0 counts as no code unless the file is marked as having a section there.
  if (bounds.low == 0 && !cu.section_at_zero) return {};
  return bounds;
}

pc_bounds get_scope_pc_bounds(const die_info *die, dwarf2_cu &cu) {
  pc_bounds own = dwarf2_get_pc_bounds(die, cu);
  if (own.kind != pc_bounds_kind::none) return own;
  // Starts inverted, so the first range found replaces both ends. If nothing is found, the ends
  // stay inverted, and callers must test `kind` before using them.
  pc_bounds scope{pc_bounds_kind::none, ~CORE_ADDR{0}, 0};
  auto widen = [&](const pc_bounds &inner) {
    if (inner.kind == pc_bounds_kind::none) return;
    scope.kind = inner.kind;
    scope.low = std::min(scope.low, inner.low);
    scope.high = std::max(scope.high, inner.high);
  };
  // Ada's nested subprograms and blocks may lie outside the function that holds them.
  auto widen_by_function = [&](auto &self, const die_info *function) -> void {
    widen(dwarf2_get_pc_bounds(function, cu));
    if (cu.language != language_ada) return;
    for (const die_info *child = function->child(); child; child = child->sibling()) {
      if (child->tag() == DW_TAG_subprogram || child->tag() == DW_TAG_lexical_block) {
        self(self, child);
      }
    }
  };
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    if (child->tag() == DW_TAG_subprogram) widen_by_function(widen_by_function, child);
    // A namespace goes through the whole function again, so its own bounds, if it has them, take
    // the place of its children's.
    if (child->tag() == DW_TAG_namespace) widen(get_scope_pc_bounds(child, cu));
  }
  return scope;
}

void dwarf2_for_each_block_range(const die_info *die, dwarf2_cu &cu,
                                 function_ref<void(CORE_ADDR, CORE_ADDR)> each_range) {
  found_attribute high = dwarf2_attr(die, DW_AT_high_pc, cu.unit);
  found_attribute low = dwarf2_attr(die, DW_AT_low_pc, cu.unit);
  if (high && low) {
    each_range(low->unsigned_value + cu.text_offset, high->unsigned_value + cu.text_offset);
    return;
  }
  if (auto offset = ranges_offset(die, cu)) {
    bool saw_range = false;
    // The result is not checked: ranges ahead of a bad entry have already been passed on.
    walk_range_list(
        *offset, cu,
        [&](CORE_ADDR start, CORE_ADDR end) {
          each_range(start + cu.text_offset, end + cu.text_offset);
        },
        saw_range);
  }
}
