/*
 * Stores equal constants and strings of input sections once and maps old offsets to new ones.
 * Registering reads a section and puts it in the group it fits; merging then cuts each group's
 * inputs into entries, finds equal bytes through a hash index, lets strings share tails and gives
 * the remaining entries their offsets. Offset lookup and writing rely on that result, so they come
 * after merging. Entries, inputs and groups hold plain pointers to each other, so they must stay
 * in place while records are in use.
 */
#include "quv/link/merge.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <ranges>

#include "quv/core/error.h"
#include "quv/core/intl.h"
#include "quv/core/section.h"

namespace {

/// One distinct constant or string.
struct sec_merge_entry {
  // A view into the `contents` of the input that held it, which must not be resized once entries
  // exist.
  std::string_view bytes;  ///< With a string's terminator.
  quv_vma alignment;
  sec_merge_input *input;
  /// Set when it is stored as the end of another: a longer string, or a better aligned copy.
  sec_merge_entry *host = nullptr;
  quv_vma index = 0;  ///< Its offset in `input`'s section once that is merged.
};

/// The entries of a group by their bytes.
class entry_index {
public:
  /// The place that holds the entry with these bytes; null there if it is still to be made.
  sec_merge_entry *&find(std::string_view bytes) {
    // The table stays at most half full, so a probe meets an empty slot in the end: a call with
    // 128 of 256 slots used grows it to 1024. Growing moves the slots, so a returned reference
    // lasts only until the next `find`.
    if (2 * (used_ + 1) > slots_.size()) grow();
    const size_t hash = std::hash<std::string_view>()(bytes);
    for (size_t at = hash;; ++at) {
      slot &candidate = slots_[at & (slots_.size() - 1)];
      if (candidate.entry == nullptr) {
        ++used_;
        candidate.hash = hash;
        return candidate.entry;
      }
      if (candidate.hash == hash && candidate.entry->bytes == bytes) return candidate.entry;
    }
  }

private:
  struct slot {
    size_t hash = 0;
    sec_merge_entry *entry = nullptr;
  };

  void grow() {
    std::vector<slot> larger(std::max<size_t>(256, 4 * slots_.size()));
    for (const slot &old : slots_) {
      if (old.entry == nullptr) continue;
      size_t at = old.hash;
      while (larger[at & (larger.size() - 1)].entry != nullptr) ++at;
      larger[at & (larger.size() - 1)] = old;
    }
    slots_ = std::move(larger);
  }

  std::vector<slot> slots_;
  size_t used_ = 0;
};

}  // namespace

struct sec_merge_input {
  struct piece {
    quv_vma offset;
    const sec_merge_entry *entry;
  };

  quv_section *section;
  sec_merge_group *group;
  std::vector<quv_byte> contents;
  // Ascending, as the binary search in `_quv_merged_section_offset` needs; skipped padding has no
  // piece.
  std::vector<piece> pieces = {};                  ///< What the section held, by offset.
  std::vector<const sec_merge_entry *> kept = {};  ///< What it holds after merging.
};

struct sec_merge_group {
  explicit sec_merge_group(const quv_section *model)
      : output_section(model->output_section), entsize(model->entsize),
        alignment(quv_vma{1} << model->alignment_power), strings(model->flags & SEC_STRINGS) {}

  bool accepts(const quv_section *section) const {
    return output_section == section->output_section && entsize == section->entsize &&
           alignment == quv_vma{1} << section->alignment_power &&
           strings == ((section->flags & SEC_STRINGS) != 0);
  }

  const quv_section *output_section;
  size_t entsize;
  quv_vma alignment;
  bool strings;
  std::deque<sec_merge_input> inputs;
  std::deque<sec_merge_entry> entries;  ///< In the order of their first appearance.
  entry_index index;
  /// A string whose terminator stands in for the padding between strings.
  const sec_merge_entry *padding = nullptr;
};

sec_merge_state::sec_merge_state() = default;
sec_merge_state::~sec_merge_state() = default;

namespace {

bool is_mergeable(const quv_section *section) {
  const quv_vma entsize = section->entsize;
  if (entsize == 0 || section->size < entsize || (section->flags & (SEC_EXCLUDE | SEC_RELOC)) ||
      !(section->flags & SEC_HAS_CONTENTS)) {
    return false;
  }
  const bool strings = section->flags & SEC_STRINGS;
  if (!strings && section->size % entsize != 0) return false;
  const quv_vma alignment = quv_vma{1} << section->alignment_power;
  // Constants are packed `entsize` apart, so that must be a multiple of the alignment: 24 with 8
  // passes, 12 with 8 does not. Strings are aligned one by one, so their unit may be smaller.
  return entsize < alignment ? strings && std::has_single_bit(entsize) : entsize % alignment == 0;
}

const sec_merge_entry *add_entry(sec_merge_input &input, size_t offset, size_t size,
                                 quv_vma alignment) {
  sec_merge_group &group = *input.group;
  const std::string_view bytes = text_of(input.contents).substr(offset, size);
  sec_merge_entry *&known = group.index.find(bytes);
  // A copy that needs more alignment replaces the known entry in the index and becomes its host,
  // so pieces already pointing to the older one still resolve. Thus "ab" seen first with alignment
  // 1 and then with 4 is stored once, aligned to 4.
  if (known == nullptr || known->alignment < alignment) {
    group.entries.push_back({bytes, alignment, &input});
    if (known != nullptr) known->host = &group.entries.back();
    known = &group.entries.back();
    if (group.strings && size == group.entsize) group.padding = known;
  }
  return known;
}

// Alignment 1 is enough: the kept constants lie at multiples of `entsize`, which `is_mergeable`
// found to be a multiple of the section's alignment.
void record_constants(sec_merge_input &input) {
  const size_t entsize = input.group->entsize;
  for (size_t offset = 0; offset < input.section->rawsize; offset += entsize) {
    input.pieces.push_back({offset, add_entry(input, offset, entsize, 1)});
  }
}

void record_strings(sec_merge_input &input) {
  const size_t entsize = input.group->entsize;
  const quv_vma alignment = input.group->alignment;
  const size_t size = input.section->rawsize;
  const std::string_view text = text_of(input.contents);
  const auto is_terminator = [&](size_t at) {
    return text.substr(at, entsize).find_first_not_of('\0') == std::string_view::npos;
  };

  bool added_empty = false;
  for (size_t offset = 0; offset < size;) {
    // Single bytes can be searched for directly; wider units are stepped through whole, so zeros
    // straddling two units do not end a string. The zeros added at registration bound the search:
    // with 7 bytes of 2-byte units, a string at 6 ends at the latest with the unit at 8.
    size_t end = entsize == 1 ? text.find('\0', offset) : offset;
    while (!is_terminator(end)) end += entsize;
    end += entsize;
    // A string keeps whatever alignment it happens to have, up to the section's.
    const quv_vma needed = quv_vma{1} << std::countr_zero(offset | alignment);
    // Offset 12 in a section aligned to 8 gives 12 | 8 = 12, so 4; offsets 0 and 16 give 8.
    input.pieces.push_back({offset, add_entry(input, offset, end - offset, needed)});
    // Further terminators are padding and get no piece, but the first at an aligned offset enters
    // an empty string, once per section, to which such offsets can map.
    for (offset = end; offset < size && is_terminator(offset); offset += entsize) {
      if (offset % alignment == 0 && !std::exchange(added_empty, true)) {
        add_entry(input, offset, entsize, alignment);
      }
    }
  }
}

/// Orders strings by their reversed text, so that each comes just before those that end with it.
bool reverse_less(std::string_view a, std::string_view b) {
  const auto [in_a, in_b] = std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend());
  if (in_a == a.rend() || in_b == b.rend()) return a.size() < b.size();
  return static_cast<quv_byte>(*in_a) < static_cast<quv_byte>(*in_b);
}

void share_tails(sec_merge_group &group) {
  std::vector<sec_merge_entry *> sorted;
  for (sec_merge_entry &entry : group.entries) {
    if (entry.host == nullptr) sorted.push_back(&entry);
  }
  // Among equally aligned strings, only those whose lengths agree modulo that can share.
  const quv_vma alignment = sorted.front()->alignment;
  const bool by_residue =
      alignment > group.entsize &&
      std::ranges::all_of(sorted, [&](auto *entry) { return entry->alignment == alignment; });
  // With alignment 4, "abcde" and "e" have residue 1 and can share, while "de" has residue 2.
  // Sorted by text alone, "de" would come between them and become the host tried for "e", which
  // would then lose its place in "abcde".
  const size_t mask = by_residue ? alignment - 1 : 0;
  std::ranges::sort(sorted, [&](const sec_merge_entry *a, const sec_merge_entry *b) {
    const size_t residue_a = (a->bytes.size() - group.entsize) & mask;
    const size_t residue_b = (b->bytes.size() - group.entsize) & mask;
    return residue_a != residue_b ? residue_a < residue_b : reverse_less(a->bytes, b->bytes);
  });

  sec_merge_entry *host = nullptr;
  // Backwards, a longer string comes before its tails. The host must be aligned at least as well,
  // and the distance be a multiple of the entry's alignment, or the tail would land misaligned.
  for (sec_merge_entry *entry : std::views::reverse(sorted)) {
    if (host != nullptr && host->alignment >= entry->alignment &&
        host->bytes.ends_with(entry->bytes) &&
        (host->bytes.size() - entry->bytes.size()) % entry->alignment == 0) {
      entry->host = host;
    } else {
      host = entry;
    }
  }
}

void assign_offsets(sec_merge_group &group) {
  for (sec_merge_entry &entry : group.entries) {
    if (entry.host != nullptr) continue;
    sec_merge_input &input = *entry.input;
    // The first kept entry restarts the section at 0; from then on `size` is the end of what is
    // placed. After a string of 5 bytes, one with alignment 4 goes to 8.
    entry.index = input.kept.empty() ? 0 : align_up(input.section->size, entry.alignment);
    input.section->size = entry.index + entry.bytes.size();
    input.kept.push_back(&entry);
    if (group.padding == nullptr) group.padding = &entry;
  }
  const sec_merge_input &last = *group.entries.back().input;
  if (group.strings && !last.kept.empty()) {
    last.section->size = align_up(last.section->size, group.alignment);
  }
  // A tail ends where its host ends, through a whole chain of hosts: "bc" (3 bytes with its
  // terminator) in "abc" (4 bytes) at 8 gets 8 + 4 - 3 = 9. An entry without a host keeps its
  // index.
  for (sec_merge_entry &entry : group.entries) {
    const sec_merge_entry *host = &entry;
    while (host->host != nullptr) host = host->host;
    entry.input = host->input;
    entry.index = host->index + host->bytes.size() - entry.bytes.size();
  }
}

}  // namespace

bool _quv_add_merge_section(sec_merge_state &state, quv_section *section,
                            sec_merge_input *&record) {
  if (!is_mergeable(section)) return true;
  auto contents = quv_malloc_and_get_section(section->owner, section);
  if (!contents) return false;
  // The last string may lack its terminator.
  if (section->flags & SEC_STRINGS) contents->resize(section->size + 2 * size_t{section->entsize});

  auto group = std::ranges::find_if(state.groups, [&](auto &one) { return one->accepts(section); });
  if (group == state.groups.end()) {
    group = state.groups.insert(group, std::make_unique<sec_merge_group>(section));
  }
  (*group)->inputs.push_back({section, group->get(), std::move(*contents)});
  record = &(*group)->inputs.back();
  // Merging overwrites `size`; old offsets are still checked against this.
  section->rawsize = section->size;
  return true;
}

void _quv_merge_sections(sec_merge_state &state, function_ref<void(quv_section *)> remove) {
  for (const auto &group : state.groups) {
    for (sec_merge_input &input : group->inputs) {
      if (input.section->flags & SEC_EXCLUDE) {
        remove(input.section);
      } else if (group->strings) {
        record_strings(input);
      } else {
        record_constants(input);
      }
    }
    if (group->entries.empty()) continue;
    if (group->strings) share_tails(*group);
    assign_offsets(*group);
    for (sec_merge_input &input : group->inputs) {
      if (input.kept.empty()) input.section->flags |= SEC_EXCLUDE | SEC_KEEP;
    }
  }
}

quv_vma _quv_merged_section_offset(quv_section *&section, const sec_merge_input *record,
                                   quv_vma offset) {
  if (record == nullptr) return offset;
  if (offset >= section->rawsize) {
    if (offset > section->rawsize) {
      _quv_error_handler(_("%s: access beyond end of merged section (%ld)"),
                         section->owner->filename, static_cast<long>(offset));
    }
    return record->kept.empty() ? 0 : section->size;
  }
  // Finds the last piece that starts at or before `offset`; the first starts at 0, so there is
  // one. With pieces at 0, 4 and 12, offset 6 falls 2 bytes into the second.
  const auto &piece =
      *--std::ranges::upper_bound(record->pieces, offset, {}, &sec_merge_input::piece::offset);
  const sec_merge_entry *entry = piece.entry;
  quv_vma within = offset - piece.offset;
  // Past the piece's bytes lies padding, which maps to the last unit of the padding entry, at the
  // same place within the unit.
  if (within >= entry->bytes.size()) {
    const size_t entsize = record->group->entsize;
    entry = record->group->padding;
    within = entry->bytes.size() - entsize + offset % entsize;
  }
  section = entry->input->section;
  return entry->index + within;
}

bool _quv_write_merged_section(quv *output, quv_section *section, const sec_merge_input *record) {
  if (record == nullptr) return false;
  if (record->kept.empty()) return true;
  // The entries are gathered into runs; a long stretch of padding between them (a large
  // alignment, which a damaged input may claim) is written from a fixed block of zeros instead of
  // being held in memory.
  constexpr quv_vma gap_limit = 64 * 1024;
  static constexpr quv_byte zeros[gap_limit] = {};
  quv_section *const out = section->output_section;
  std::vector<quv_byte> run;
  quv_vma run_start = 0;
  const auto flush = [&] {
    const bool ok = run.empty() ||
                    quv_set_section_contents(output, out, run, section->output_offset + run_start);
    run_start += run.size();
    run.clear();
    return ok;
  };
  // `end` must not lie before the next byte to write, `run_start + run.size()`, or the unsigned
  // difference would wrap; `kept` is in ascending order of `index`, which ensures it. A gap of
  // 150000 is written as 65536, 65536 and 18928 zeros.
  const auto pad_to = [&](quv_vma end) {
    if (end - (run_start + run.size()) <= gap_limit) {
      run.resize(end - run_start);
      return true;
    }
    if (!flush()) return false;
    for (; run_start < end; run_start += std::min(end - run_start, gap_limit)) {
      const size_t count = std::min(end - run_start, gap_limit);
      if (!quv_set_section_contents(output, out, std::span(zeros, count),
                                    section->output_offset + run_start)) {
        return false;
      }
    }
    return true;
  };
  for (const sec_merge_entry *entry : record->kept) {
    if (!pad_to(entry->index)) return false;
    const auto bytes = bytes_of(entry->bytes);
    run.insert(run.end(), bytes.begin(), bytes.end());
  }
  return pad_to(section->size) && flush();
}
