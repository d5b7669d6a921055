// Stabs in a link.
//
// All inputs share one string table and one unit header. The entries of a header file that an
// earlier input has already described shrink to one N_EXCL, and those of discarded code go.
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "pallum/function_ref.h"
#include "quv/core/string_table.h"

struct stabs_section_record;

struct stabs_link_state {
  quv_strtab_hash strings;
  /// For each header file, the text of each different expansion of it.
  std::unordered_map<std::string, std::unordered_set<std::string>> includes;
  quv_section *stabstr = nullptr;  ///< Holds `strings`; made in the first input with stabs.
};

/// What `_quv_stab_section_offset` answers for an entry that was removed.
inline constexpr quv_vma quv_removed_offset = ~quv_vma{0};

/// Plans the editing of one section; `record` stays null when it is to be copied as it is.
/// `string_offset` carries the start of the next unit's strings between the sections of an input.
bool _quv_link_section_stabs(quv *input, stabs_link_state &state, quv_section *stab,
                             quv_section *stabstr, stabs_section_record *&record,
                             quv_size_type &string_offset);

/// Removes the functions and variables whose addresses are `deleted`, which is asked about the
/// offsets of value fields in ascending order. Answers whether anything was removed.
bool _quv_discard_section_stabs(quv *input, quv_section *stab, stabs_section_record *record,
                                function_ref<bool(quv_vma offset)> deleted);

/// Edits the relocated entries in `contents` and writes them.
bool _quv_write_section_stabs(quv *output, stabs_link_state &state, quv_section *stab,
                              const stabs_section_record *record, std::span<quv_byte> contents);

bool _quv_write_stab_strings(quv *output, stabs_link_state &state);

/// Where an offset into the input section went.
quv_vma _quv_stab_section_offset(const quv_section *stab, const stabs_section_record *record,
                                 quv_vma offset);
