// A handle's sections by name: the oldest of each name, off which the others of that name hang
// through `next_with_same_name`. The index only answers lookups and is never walked, so the order
// of its slots shows nowhere.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pallum/objalloc.h"

struct quv_section;

struct quv_section_index {
  /// The slots are taken from `pool`, which must outlive the index: the handle's own pool does,
  /// and most files have so few sections that a table of their own would cost more than they do.
  explicit quv_section_index(objalloc &pool) : pool_(pool) {}

  /// The oldest section named `name`, or null.
  quv_section *find(std::string_view name) const;

  /// The oldest section named `name`; when there is none yet, `section` becomes it and the answer
  /// is null. `name` is kept, so it must outlive the index.
  quv_section *add(std::string_view name, quv_section *section);

private:
  struct slot {
    const char *key = nullptr;
    size_t length = 0;
    unsigned long hash = 0;
    quv_section *oldest = nullptr;
  };

  static constexpr size_t first_capacity = 16;  ///< A power of two, as every capacity is.

  /// The slot that holds `name`, else the empty one where it would go. There is always one empty.
  slot *place(std::string_view name, unsigned long hash) const;
  void grow();

  objalloc &pool_;
  std::span<slot> slots_;
  size_t used_ = 0;
};
