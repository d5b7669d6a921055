// The link-once sections and groups met so far, by the key that duplicates share.
//
// There is one table for the process. The linker makes it before loading inputs.
#pragma once

#include <string_view>
#include <vector>

#include "quv/core/types.h"

void quv_section_already_linked_table_init();
void quv_section_already_linked_table_free();

/// The sections recorded under a key, oldest first; append to record one. The key must outlive
/// the table.
std::vector<quv_section *> &quv_section_already_linked_table_lookup(std::string_view key);

/// Drops a section from the link in favour of `kept`, which may be null.
void quv_discard_duplicate_section(quv_section *section, quv_section *kept);
