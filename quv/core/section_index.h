// A handle's sections by name. Others of a name hang off the oldest through `next_with_same_name`.
//
// The entries live in the handle's own pool, beside the sections they name: a link holds thousands
// of handles of a few dozen sections each, and a pool of the table's own would take a chunk for
// each of them.
#pragma once

#include "quv/core/hash.h"

struct section_hash_entry : quv_hash_entry {
  quv_section *oldest = nullptr;
};

struct quv_section_index : quv_typed_hash_table<section_hash_entry> {
  /// Most files have few sections, and a link holds thousands of files.
  explicit quv_section_index(objalloc &handle_pool)
      : quv_typed_hash_table(61), handle_pool_(handle_pool) {}

  section_hash_entry *new_entry() override {
    static_assert(std::is_trivially_destructible_v<section_hash_entry>);
    return handle_pool_.make<section_hash_entry>();
  }

private:
  objalloc &handle_pool_;
};
