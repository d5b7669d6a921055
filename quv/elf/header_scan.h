// The state of turning an input's section headers into sections. Private to the ELF reader.
//
// Headers are taken in index order, but one may need another first: relocations their target, a
// string table those who use it, a group's member the symbol table. Each is handled once.
#pragma once

#include <cstddef>
#include <span>
#include <unordered_map>
#include <utility>

#include "quv/elf/object.h"
#include "quv/elf/sections.h"

struct elf_internal_group {
  unsigned index = 0;  ///< Of the group's own header.
  uint32_t flags = 0;
  std::vector<unsigned> members = {};  ///< Section indexes; 0 for an invalid entry.
  /// The earliest position in `members` whose section has joined the ring.
  std::optional<unsigned> first_joined = {};
};

struct elf_group_membership {
  unsigned group;
  unsigned position;
};

struct elf_header_scan {
  /// What the scan knows of each header, by section index.
  struct header_state {
    bool begun = false;
    /// For a string table, the first header that links to it; then, for each such header, the
    /// next one that links to the same table. 0 ends the chain, which runs in index order.
    /// Made only when first needed (see `users_chained`).
    unsigned first_user = 0;
    unsigned next_user = 0;
  };

  /// A scan of `count` headers. Most inputs have a few dozen, whose states need no allocation.
  elf_header_scan(size_t count, const elf_header_survey &survey);
  elf_header_scan(const elf_header_scan &) = delete;
  elf_header_scan &operator=(const elf_header_scan &) = delete;

  std::span<header_state> headers;
  const elf_header_survey &survey;
  int depth = 0;
  /// Relocation headers made sections of their own, which serve no section.
  unsigned relocation_sections = 0;
  /// Relocation sections that serve a section after another one, as its `rel_hdr2`.
  unsigned second_reloc_tables = 0;

  /// The chains of `first_user` and `next_user` are made.
  bool users_chained = false;
  bool groups_read = false;
  std::vector<elf_internal_group> groups;  ///< In index order.
  std::unordered_map<unsigned, elf_group_membership> memberships;

private:
  static constexpr size_t few_headers = 64;
  /// Only the states of the headers there are are set up.
  alignas(header_state) std::byte few_[few_headers * sizeof(header_state)];
  std::vector<header_state> many_;
};

/// Handles one header, which has not been begun.
bool elf_read_section_header(quv *file, unsigned index);

/// Handles one header unless that has been begun. Most are asked for again by those that need
/// them, which this answers on the spot.
inline bool quv_section_from_shdr(quv *file, unsigned index) {
  elf_header_scan &scan = *elf_tdata(file)->header_scan;
  if (index >= scan.headers.size()) return false;
  if (std::exchange(scan.headers[index].begun, true)) return true;
  return elf_read_section_header(file, index);
}

/// Whether `header` is the one read from an input for `index`, still in the block of the headers
/// read from the file.
inline bool elf_is_read_header(const quv *file, unsigned index, const elf_internal_shdr &header) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  if (elf.header_scan == nullptr || file->direction != read_direction) return false;
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(&header) - reinterpret_cast<uintptr_t>(elf.header_storage.get());
  return elf.elf_sect_ptr[index] == &header &&
         offset < elf.elf_sect_ptr.size() * sizeof(elf_internal_shdr);
}

/// The name of a header's section, or null.
const char *elf_header_name(quv *file, const elf_internal_shdr &header);

bool elf_is_valid_group_header(const elf_internal_shdr &header);

/// Puts a new section with SHF_GROUP into the ring of the first group that lists it.
bool elf_join_group(quv *file, quv_section *section, unsigned index);

/// Points a new group section at the members that were made before it.
void elf_adopt_group_members(quv *file, quv_section *section, unsigned index);

/// Tells each member its group section, once all sections exist.
bool elf_finish_groups(quv *file);
