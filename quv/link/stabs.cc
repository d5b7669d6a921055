/*
 * Editing has two stages: a plan made for each input section, and a write that applies it to the
 * relocated bytes. `_quv_link_section_stabs` builds the plan, `_quv_discard_section_stabs` may
 * mark further entries, and both finish in `account_for_removals`, which brings sizes and offsets
 * in line with the marks. Writing and `_quv_stab_section_offset` only read the plan. Texts gather
 * in the shared `stabs_link_state`, so all sections have to be planned before the kept unit
 * header, which records their total size, is written.
 */
#include "quv/link/stabs.h"

#include <cstring>

#include "formats/stab.h"
#include "pallum/text.h"
#include "quv/core/byte_access.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"

// Entries are numbered by their place in the unedited input, so a number stays valid however many
// are removed.
struct stabs_section_record {
  /// What to store in the N_BINCL entry that opens a header file.
  struct header_fix {
    size_t entry;
    uint32_t checksum;
    stab_type_code type;
  };

  struct entry_plan {
    uint32_t string_index = 0;  ///< In the link's table.
    uint32_t removed_before = 0;
    bool removed = false;
  };

  std::vector<entry_plan> entries;
  std::vector<header_fix> fixes;
};

namespace {

/// The entries of one section, as read from the input.
class stab_table {
public:
  stab_table(const quv *file, byte_span bytes) : file_(file), bytes_(bytes) {}

  uint8_t type(size_t entry) const { return *field(entry, stab_type_offset); }
  uint32_t string(size_t entry) const {
    return quv_get_32(file_, field(entry, stab_string_offset));
  }
  uint32_t value(size_t entry) const { return quv_get_32(file_, field(entry, stab_value_offset)); }

private:
  const quv_byte *field(size_t entry, size_t offset) const {
    return &bytes_[entry * stab_entry_size + offset];
  }

  const quv *file_;
  byte_span bytes_;
};

// A trailing partial entry rules a section out, since everything here divides it by the entry
// size.
bool holds_whole_entries(const quv_section *stab) {
  return stab->size != 0 && stab->size % stab_entry_size == 0 &&
         !quv_is_abs_section(stab->output_section);
}

/// Brings the section's size and the offset map up to date with what has been removed.
void account_for_removals(quv_section *stab, stabs_section_record &record) {
  // Counted afresh from the marks, so this may run again after more removals. Marks of 0, 1, 1, 0
  // give a `removed_before` of 0, 0, 1, 2 and a size of two entries.
  uint32_t removed = 0;
  for (auto &entry : record.entries) {
    entry.removed_before = removed;
    removed += entry.removed;
  }
  stab->size = (record.entries.size() - removed) * stab_entry_size;
  if (stab->size == 0) stab->flags |= SEC_EXCLUDE | SEC_KEEP;
}

/// Plans the editing of one input section.
struct stabs_planner {
  stabs_link_state &state;
  quv_section *section;
  stab_table stabs;
  byte_span strings;
  stabs_section_record &record;
  quv_size_type unit_strings = 0;

  bool run(quv_size_type &next_unit_strings, bool keep_header) {
    for (size_t entry = 0; entry < record.entries.size(); ++entry) {
      // A header file met earlier in this loop may have removed entries further on; skipping them
      // keeps their texts out of the shared table.
      if (record.entries[entry].removed) continue;
      if (stabs.type(entry) == N_UNDF) {
        // The value of a unit header is the size of its unit's strings. From 0, headers with
        // values 100 and 60 put their units at 0 and 100 and leave 160 for the next section.
        unit_strings = next_unit_strings;
        next_unit_strings += stabs.value(entry);
        record.entries[entry].removed = !std::exchange(keep_header, false);
        if (record.entries[entry].removed) continue;
      }
      const char *text = text_of_entry(entry);
      if (text == nullptr) return false;
      record.entries[entry].string_index = state.strings.add(text);
      if (stabs.type(entry) == N_BINCL && !plan_header_file(entry, text)) return false;
    }
    return true;
  }

  // Indices count from the start of the unit's strings. On null the error is already reported and
  // set, so callers just pass the failure up.
  const char *text_of_entry(size_t entry) const {
    const char *text = string_at(strings, unit_strings + stabs.string(entry));
    if (text == nullptr) {
      _quv_error_handler(_("%B(%A+0x%lx): Stabs entry has invalid string index."), section->owner,
                         section, entry * stab_entry_size);
      quv_set_error(quv_error_bad_value);
    }
    return text;
  }

  /// The entries of the header file that `opening` starts, with its N_EINCL but not nested files.
  std::vector<size_t> own_entries(size_t opening) const {
    std::vector<size_t> own;
    // Depth is 0 in the header file itself, 1 in a file nested in it, and -1 after its own
    // N_EINCL, which is listed before the loop ends.
    int depth = 0;
    for (size_t entry = opening + 1; entry < record.entries.size() && depth >= 0; ++entry) {
      const uint8_t type = stabs.type(entry);
      if (type == N_UNDF) break;
      if (type == N_BINCL) ++depth;
      // An N_EXCL already stands for a nested file, so it stays when the entries around it go.
      if (depth == 0 && type != N_EXCL) own.push_back(entry);
      if (type == N_EINCL) --depth;
    }
    return own;
  }

  bool plan_header_file(size_t opening, const char *name) {
    const std::vector<size_t> own = own_entries(opening);
    std::string expansion;
    for (const size_t entry : own) {
      if (stabs.type(entry) == N_EINCL) continue;
      const char *text = text_of_entry(entry);
      if (text == nullptr) return false;
      // The file number that opens a type number differs from unit to unit.
      for (std::string_view rest = text; !rest.empty();) {
        expansion += rest.front();
        rest.remove_prefix(1);
        // The bracket stays and the digits after it go: "(3,1)" and "(12,1)" both become "(,1)".
        if (expansion.back() == '(') consume_while(rest, is_digit);
      }
    }
    // Summed before `expansion` is moved away below. "(,1)" gives 40 + 44 + 49 + 41 = 174.
    uint32_t checksum = 0;
    for (const char c : expansion) checksum += static_cast<signed char>(c);

    // The set compares whole texts, so equal checksums alone do not make two expansions the same.
    const bool is_new = state.includes[name].insert(std::move(expansion)).second;
    record.fixes.push_back({opening, checksum, is_new ? N_BINCL : N_EXCL});
    if (!is_new) {
      // The opening entry is not in `own`: it remains, as the N_EXCL.
      for (const size_t entry : own) record.entries[entry].removed = true;
    }
    return true;
  }
};

}  // namespace

bool _quv_link_section_stabs(quv *input, stabs_link_state &state, quv_section *stab,
                             quv_section *stabstr, stabs_section_record *&record,
                             quv_size_type &string_offset) {
  if (!holds_whole_entries(stab) || stabstr->size == 0 || (stabstr->flags & SEC_RELOC) ||
      quv_is_abs_section(stabstr->output_section)) {
    return true;
  }
  // The first section to get this far sets up the shared output and is the one that may keep a
  // unit header.
  const bool is_first = state.stabstr == nullptr;
  if (is_first) {
    state.strings.add("");
    state.stabstr = quv_make_section_anyway_with_flags(
        input, ".stabstr", SEC_HAS_CONTENTS | SEC_READONLY | SEC_DEBUGGING | SEC_LINKER_CREATED);
    if (state.stabstr == nullptr) return false;
  }
  const auto entries = quv_malloc_and_get_section(input, stab);
  const auto strings = quv_malloc_and_get_section(input, stabstr);
  if (!entries || !strings) return false;

  record = quv_new<stabs_section_record>(input);
  record->entries.resize(stab->size / stab_entry_size);
  // Saved before the size shrinks, because `_quv_stab_section_offset` needs the original end.
  stab->rawsize = stab->size;
  stabs_planner planner{state, stab, {input, *entries}, *strings, *record};
  if (!planner.run(string_offset, is_first)) return false;

  account_for_removals(stab, *record);
  // The strings in use are now in the shared table, so the input's own section is left out.
  stabstr->flags |= SEC_EXCLUDE | SEC_KEEP;
  state.stabstr->size = state.strings.size();
  return true;
}

bool _quv_discard_section_stabs(quv *input, quv_section *stab, stabs_section_record *record,
                                function_ref<bool(quv_vma offset)> deleted) {
  // A section that planning has emptied stops here too, having nothing left to remove.
  if (record == nullptr || !holds_whole_entries(stab)) return false;
  const auto contents = quv_malloc_and_get_section(input, stab);
  if (!contents) return false;
  const stab_table stabs(input, *contents);

  // A named N_FUN opens a function, and one with string index 0 closes it.
  enum { outside, in_kept_function, in_deleted_function } place = outside;
  for (size_t entry = 0; entry < record->entries.size(); ++entry) {
    bool &removed = record->entries[entry].removed;
    if (removed) continue;
    const uint8_t type = stabs.type(entry);
    const quv_vma value_offset = entry * stab_entry_size + stab_value_offset;
    if (type == N_FUN && stabs.string(entry) == 0) {
      // A closing entry shares the fate of its function; one that closes nothing is removed.
      removed = std::exchange(place, outside) != in_kept_function;
      continue;
    }
    if (type == N_FUN) place = deleted(value_offset) ? in_deleted_function : in_kept_function;
    // All that follows a deleted function's opening goes with it, up to the closing entry. Static
    // variables are asked about only outside functions.
    removed = place == in_deleted_function ||
              (place == outside && (type == N_STSYM || type == N_LCSYM) && deleted(value_offset));
  }
  const quv_size_type old_size = stab->size;
  account_for_removals(stab, *record);
  return stab->size != old_size;
}

bool _quv_write_section_stabs(quv *output, stabs_link_state &state, quv_section *stab,
                              const stabs_section_record *record, std::span<quv_byte> contents) {
  if (record != nullptr) {
    // Fixes hold input positions, so they must be applied before any entry moves.
    for (const auto &fix : record->fixes) {
      quv_byte *entry = &contents[fix.entry * stab_entry_size];
      quv_put_32(output, fix.checksum, entry + stab_value_offset);
      entry[stab_type_offset] = fix.type;
    }
    for (size_t i = 0; i < record->entries.size(); ++i) {
      const auto &plan = record->entries[i];
      if (plan.removed) continue;
      quv_byte *entry = &contents[(i - plan.removed_before) * stab_entry_size];
      // Entries move only towards the start and in ascending order, so none is overwritten before
      // it is read. Until something has been removed, source and destination coincide, which
      // memmove allows.
      std::memmove(entry, &contents[i * stab_entry_size], stab_entry_size);
      quv_put_32(output, plan.string_index, entry + stab_string_offset);
      if (entry[stab_type_offset] == N_UNDF) {
        // The kept header speaks for the whole output section: its count leaves out the header
        // itself, so 10 entries store 9.
        quv_put_32(output, state.strings.size(), entry + stab_value_offset);
        quv_put_16(output, stab->output_section->size / stab_entry_size - 1,
                   entry + stab_desc_offset);
      }
    }
  }
  return quv_set_section_contents(output, stab->output_section, contents.first(stab->size),
                                  stab->output_offset);
}

// Needs an earlier planned section, since `state.stabstr` is null until then. Strings without a
// place in the output count as success.
bool _quv_write_stab_strings(quv *output, stabs_link_state &state) {
  const quv_section *placed = state.stabstr->output_section;
  if (placed == nullptr || quv_is_abs_section(placed)) return true;
  quv_assert(state.stabstr->output_offset + state.strings.size() <= placed->size);
  return quv_seek(output, placed->filepos + state.stabstr->output_offset, SEEK_SET) == 0 &&
         state.strings.emit(output);
}

quv_vma _quv_stab_section_offset(const quv_section *stab, const stabs_section_record *record,
                                 quv_vma offset) {
  if (record == nullptr) return offset;
  // Offsets from the old end on keep their distance from the end: if 120 bytes shrank to 84, 120
  // becomes 84.
  if (offset >= stab->rawsize) return offset - stab->rawsize + stab->size;
  const auto &plan = record->entries[offset / stab_entry_size];
  // The position within the entry is kept. With 12-byte entries, offset 44 is in entry 3, and two
  // removals before it give 20.
  return plan.removed ? quv_removed_offset : offset - plan.removed_before * stab_entry_size;
}
