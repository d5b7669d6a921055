// A handle's sections by name. Others of a name hang off the oldest through `next_with_same_name`.
#pragma once

#include "quv/core/hash.h"

struct section_hash_entry : quv_hash_entry {
  quv_section *oldest = nullptr;
};

struct quv_section_index : quv_typed_hash_table<section_hash_entry> {
  /// Most files have few sections, and a link holds thousands of files.
  quv_section_index() : quv_typed_hash_table(61) {}
};
