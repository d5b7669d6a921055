// Merged sections: one copy of each constant or string, however many inputs hold it.
//
// Input sections that agree in kind, entry size, alignment and output section form a group. An
// entry stays in the first section that held it, and a string that ends a longer one moves inside
// that, so every offset into a merged section must be mapped, possibly to another section.
#pragma once

#include <memory>
#include <vector>

#include "pallum/function_ref.h"
#include "quv/core/types.h"

struct sec_merge_group;
struct sec_merge_input;

/// The groups of one link.
struct sec_merge_state {
  sec_merge_state();
  ~sec_merge_state();

  std::vector<std::unique_ptr<sec_merge_group>> groups;
};

/// Registers a section and reads it. `record` stays null when the section cannot be merged.
bool _quv_add_merge_section(sec_merge_state &state, quv_section *section, sec_merge_input *&record);

/// Merges and resizes the registered sections. Those that have been excluded meanwhile go to
/// `remove`, whose records must then be forgotten.
void _quv_merge_sections(sec_merge_state &state, function_ref<void(quv_section *)> remove);

/// Where the byte at `offset` went; `section` becomes the one that now holds it.
quv_vma _quv_merged_section_offset(quv_section *&section, const sec_merge_input *record,
                                   quv_vma offset);

bool _quv_write_merged_section(quv *output, quv_section *section, const sec_merge_input *record);
