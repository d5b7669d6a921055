#include "quv/elf/sections.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <type_traits>

#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/core/queries.h"
#include "quv/elf/header_scan.h"
#include "quv/elf/notes.h"
#include "quv/elf/segments.h"

namespace {

constexpr std::string_view linkonce_prefix = ".gnu.linkonce";

/// Whether the name begins with `prefix`, seen without measuring the name first: most names differ
/// from a prefix in their first characters.
bool has_prefix(const char *name, std::string_view prefix) {
  for (const char c : prefix) {
    if (*name++ != c) return false;
  }
  return true;
}

/// What a section's name adds to its flags: a name of debugging information marks a section that
/// is not allocated, and a once-only name one that is in no group. Every such name is '.' and a
/// letter that tells the one prefix it can have, so most names are seen for none by that letter.
/// Forced in line, as the helpers below are: each runs once a section in the loop over an input's
/// headers, and the compiler left out of line costs more in calls than their bodies do.
[[gnu::always_inline]] inline flagword flags_of_name(const char *name, flagword flags,
                                                     const elf_section_data &data) {
  if (name[0] != '.') return flags;
  bool debugging = false;
  switch (name[1]) {
  case 'd': debugging = has_prefix(name + 2, "ebug"); break;
  case 'l': debugging = has_prefix(name + 2, "ine"); break;
  case 's': debugging = has_prefix(name + 2, "tab"); break;
  case 'z': debugging = has_prefix(name + 2, "debug"); break;
  case 'g':
    if (!has_prefix(name + 2, "nu.linkonce")) break;
    debugging = has_prefix(name + linkonce_prefix.size(), ".wi.");
    if (elf_rare_data(data).next_in_group == nullptr) {
      flags |= SEC_LINK_ONCE | SEC_LINK_DUPLICATES_DISCARD;
    }
    break;
  default: break;
  }
  if (debugging && !(flags & SEC_ALLOC)) flags |= SEC_DEBUGGING;
  return flags;
}

/// What a section's bits, and its header's allocation, writing and execution flags, make of its
/// flags.
constexpr flagword basic_flags(bool has_bits, uint64_t header_flags) {
  flagword flags = has_bits ? SEC_HAS_CONTENTS : SEC_NO_FLAGS;
  if (header_flags & SHF_ALLOC) flags |= has_bits ? SEC_ALLOC | SEC_LOAD : SEC_ALLOC;
  if (!(header_flags & SHF_WRITE)) flags |= SEC_READONLY;
  if (header_flags & SHF_EXECINSTR) {
    flags |= SEC_CODE;
  } else if (flags & SEC_LOAD) {
    flags |= SEC_DATA;
  }
  return flags;
}

/// `basic_flags` of every case, by whether the section has bits and by the three header flags.
constexpr uint64_t basic_header_flags = SHF_WRITE | SHF_ALLOC | SHF_EXECINSTR;
static_assert(basic_header_flags == 7);
constexpr auto basic_flags_table = [] {
  std::array<flagword, 2 * (basic_header_flags + 1)> table{};
  for (uint64_t header_flags = 0; header_flags <= basic_header_flags; ++header_flags) {
    table[2 * header_flags] = basic_flags(false, header_flags);
    table[2 * header_flags + 1] = basic_flags(true, header_flags);
  }
  return table;
}();

[[gnu::always_inline]] inline flagword flags_of_header(const elf_internal_shdr &header) {
  const bool has_bits = header.sh_type != SHT_NOBITS;
  flagword flags = basic_flags_table[2 * (header.sh_flags & basic_header_flags) + has_bits];
  if (header.sh_type == SHT_GROUP) flags |= SEC_GROUP | SEC_EXCLUDE;
  if (header.sh_flags & (SHF_MERGE | SHF_TLS)) [[unlikely]] {
    if (header.sh_flags & SHF_MERGE) {
      flags |= (header.sh_flags & SHF_STRINGS) ? SEC_MERGE | SEC_STRINGS : SEC_MERGE;
    }
    if (header.sh_flags & SHF_TLS) flags |= SEC_THREAD_LOCAL;
  }
  return flags;
}

/// Some linkers leave every physical address 0; with several segments that cannot be meant.
bool has_load_addresses(std::span<const elf_internal_phdr> segments) {
  unsigned loaded = 0;
  for (const elf_internal_phdr &segment : segments) {
    if (segment.p_paddr != 0) return true;
    if (segment.p_type == PT_LOAD && segment.p_memsz != 0) ++loaded;
  }
  return loaded <= 1;
}

void set_load_address(quv *file, quv_section *section, const elf_internal_shdr &header) {
  const auto &segments = elf_tdata(file)->phdr;
  if (!has_load_addresses(segments)) return;
  for (const elf_internal_phdr &segment : segments) {
    if (segment.p_type != PT_LOAD || !elf_section_in_segment(header, segment)) continue;
    const quv_vma distance = header.sh_addr - segment.p_vaddr;
    section->lma = segment.p_paddr +
                   ((section->flags & SEC_LOAD) ? header.sh_offset - segment.p_offset : distance);
    if (range_fits(distance, header.sh_size, segment.p_memsz)) break;
  }
}

/// The header of the table at `index`, for reading it as a string table. An input's section keeps
/// its header in its own record, where the section's cached contents go too; read as a string
/// table, the header gets a copy of its own first, so that the two never share bytes.
inline elf_internal_shdr &string_table_header(quv *file, unsigned index) {
  elf_internal_shdr *&slot = elf_tdata(file)->elf_sect_ptr[index];
  const quv_section *section = slot->quv_section;
  if (section == nullptr) [[likely]]
    return *slot;  // The tables that are no sections.
  if (file->direction == read_direction && elf_data(section) != nullptr &&
      &elf_data(section)->this_hdr == slot) {
    slot = quv_new<elf_internal_shdr>(file, *slot);
    slot->contents = nullptr;
  }
  return *slot;
}

bool load_string_table(quv *file, elf_internal_shdr &table) {
  if (table.contents != nullptr) return true;
  if (table.sh_size == 0) return false;
  // A table that ends its last name where the stream keeps it is read where it is: those bytes
  // stay as long as the handle is open, and names found in it end inside it. The names are never
  // written over. A damaged table that runs on into bytes the stream only lends is copied.
  if (const std::optional<byte_span> held = quv_kept_bytes(file, table.sh_offset, table.sh_size);
      held && held->back() == 0) {
    table.contents = const_cast<quv_byte *>(held->data());
    return true;
  }
  const auto bytes = quv_read_into_pool(file, table.sh_offset, table.sh_size);
  if (!bytes) {
    table.sh_size = 0;  // So that it is not tried again.
    return false;
  }
  table.contents = bytes->data();
  return true;
}

/// What a section takes from the header it is made from, but its flags.
void take_header(quv_section &section, const elf_internal_shdr &header) {
  section.filepos = header.sh_offset;
  section.vma = section.lma = header.sh_addr;
  section.user_set_vma = true;
  section.size = header.sh_size;
  section.alignment_power = quv_log2(header.sh_addralign);
  if (header.sh_flags & SHF_MERGE) section.entsize = header.sh_entsize;
}

quv_section *make_section(quv *file, elf_internal_shdr &header, const char *name, unsigned index) {
  quv_section *section = quv_make_section_anyway(file, name);
  if (section == nullptr) return nullptr;
  header.quv_section = section;
  elf_section_data &data = *elf_data(section);
  data.this_hdr = header;
  data.this_idx = index;
  take_header(*section, header);
  return section;
}

/// The section of a handle being read, with the back end's data, made as one block and filled in
/// from the header at once. For such a section the new-section hook would only have made the data
/// and chosen the relocation form. Forced in line for the reason `flags_of_name` gives.
[[gnu::always_inline]] inline quv_section *make_read_section(quv *file, elf_internal_shdr &header,
                                                             const char *name, unsigned index) {
  static_assert(std::is_trivially_destructible_v<quv_section>);
  static_assert(sizeof(quv_section) % objalloc::alignment == 0);
  const elf_obj_tdata &elf = *elf_tdata(file);
  std::byte *block = static_cast<std::byte *>(file->memory.allocate(elf.section_pool_size));
  elf_section_data *data = elf.make_read_section_data(block + sizeof(quv_section), header, index);
  auto *section = new (block) quv_section{
      .name = name,
      .alignment_power = quv_log2(header.sh_addralign),
      .user_set_vma = true,
      .use_rela_p = elf_backend(file).default_use_rela_p,
      .entsize = header.sh_flags & SHF_MERGE ? static_cast<unsigned>(header.sh_entsize) : 0,
      .vma = header.sh_addr,
      .lma = header.sh_addr,
      .size = header.sh_size,
      .filepos = static_cast<file_ptr>(header.sh_offset),
      .used_by_quv = data};
  if (!quv_enter_made_section(file, section)) return nullptr;
  header.quv_section = data->this_hdr.quv_section = section;
  return section;
}

/// What a section takes from its header and name once it is made: its group, its flags, and from
/// notes and segments what they tell of it. In line in both ways of making an input's section,
/// which between them make every one.
[[gnu::always_inline]] inline bool finish_section(quv *file, quv_section &section,
                                                  const elf_internal_shdr &header, const char *name,
                                                  unsigned index) {
  if ((header.sh_flags & SHF_GROUP) && !elf_join_group(file, &section, index)) return false;
  elf_tdata(file)->section_header_flags |= header.sh_flags;
  flagword flags = flags_of_name(name, flags_of_header(header), *elf_data(&section));
  const auto adjust_flags = elf_backend(file).section_flags;
  if (adjust_flags && !adjust_flags(flags, header)) return false;
  section.flags = flags;

  if (header.sh_type == SHT_NOTE) {
    const auto notes = quv_malloc_and_get_section(file, &section);
    if (!notes) return false;
    elf_parse_notes(file, *notes, header.sh_offset);
  }
  // A relocatable input has no segments.
  if ((flags & SEC_ALLOC) && !elf_tdata(file)->phdr.empty())
    set_load_address(file, &section, header);
  return true;
}

}  // namespace

bool _quv_elf_make_section_from_shdr(quv *file, elf_internal_shdr &header, const char *name,
                                     unsigned index) {
  if (header.quv_section != nullptr) return true;
  quv_section *section = file->direction == read_direction
                             ? make_read_section(file, header, name, index)
                             : make_section(file, header, name, index);
  if (section == nullptr) return false;

  // From now on the section's record holds the header of its index.
  if (elf_is_read_header(file, index, header))
    elf_tdata(file)->elf_sect_ptr[index] = &elf_data(section)->this_hdr;
  return finish_section(file, *section, header, name, index);
}

bool elf_make_section_from_read_header(quv *file, elf_internal_shdr &header, const char *name,
                                       unsigned index) {
  if (file->direction != read_direction || header.quv_section != nullptr) {
    return _quv_elf_make_section_from_shdr(file, header, name, index);
  }
  quv_section *section = make_read_section(file, header, name, index);
  if (section == nullptr) return false;
  elf_tdata(file)->elf_sect_ptr[index] = &elf_data(section)->this_hdr;
  return finish_section(file, *section, header, name, index);
}

const char *quv_elf_string_from_elf_section(quv *file, unsigned index, uint64_t offset) {
  if (offset == 0) return "";
  if (index >= elf_numsections(file)) return nullptr;
  elf_internal_shdr &table = string_table_header(file, index);
  if (!load_string_table(file, table)) return nullptr;
  if (offset < table.sh_size) return reinterpret_cast<const char *>(table.contents) + offset;

  const bool is_own_name = index == elf_header(file).e_shstrndx && offset == table.sh_name;
  const char *name = is_own_name ? ".shstrtab" : elf_header_name(file, table);
  _quv_error_handler(_("%B: invalid string offset %u >= %lu for section `%s'"), file,
                     static_cast<unsigned>(offset), table.sh_size, name ? name : "(null)");
  return nullptr;
}

bool elf_string_table_fits(quv *file, unsigned index) {
  if (index >= elf_numsections(file)) return true;
  const elf_internal_shdr &table = string_table_header(file, index);
  if (table.sh_type == SHT_NOBITS || table.contents != nullptr) return true;
  return quv_file_holds(file, static_cast<ufile_ptr>(table.sh_offset), table.sh_size);
}

elf_section_output_data &elf_make_output_data(quv_section *section) {
  return *(elf_rare_data_to_write(section).output =
               quv_new<elf_section_output_data>(section->owner));
}

elf_section_rare_data &elf_make_rare_data(quv_section *section) {
  return *(elf_data(section)->rare = quv_new<elf_section_rare_data>(section->owner));
}

elf_internal_shdr &elf_make_rel_hdr(quv_section *section) {
  return *(elf_data(section)->rel_hdr = quv_new<elf_internal_shdr>(section->owner));
}

bool _quv_elf_new_section_hook(quv *file, quv_section *section) {
  // The shared sections outlive every handle's pool.
  if (quv_is_const_section(section)) return true;
  if (section->used_by_quv == nullptr) section->used_by_quv = quv_new<elf_section_data>(file);
  return elf_set_up_section_data(file, section);
}

bool elf_set_up_section_data(quv *file, quv_section *section) {
  const elf_backend_data &backend = elf_backend(file);
  section->use_rela_p = backend.default_use_rela_p;
  // An input's own sections need no more, and the generic hook adds nothing to them.
  const bool is_read = file->direction == read_direction;
  if (is_read && !(section->flags & SEC_LINKER_CREATED)) return true;

  if (!is_read) {
    elf_section_data &data = *elf_data(section);
    if (data.rare == nullptr) data.rare = quv_new<elf_section_rare_data>(file);
    if (data.rare->output == nullptr) data.rare->output = quv_new<elf_section_output_data>(file);
  }
  if ((section->flags == SEC_NO_FLAGS && !is_read) || (section->flags & SEC_LINKER_CREATED)) {
    if (const elf_special_section *special = backend.get_sec_type_attr(file, section)) {
      elf_section_type(section) = special->type;
      elf_section_flags(section) = special->flags;
    }
  }
  return is_read || _quv_generic_new_section_hook(file, section);
}

unsigned elf_other_section_index(quv *file, const quv_section *section) {
  if (const auto hook = elf_backend(file).section_from_quv_section) {
    if (const auto index = hook(file, section)) return *index;
  }
  if (quv_is_abs_section(section)) return SHN_ABS;
  if (quv_is_com_section(section)) return SHN_COMMON;
  if (quv_is_und_section(section)) return SHN_UNDEF;
  quv_set_error(quv_error_nonrepresentable_section);
  return SHN_BAD;
}

std::optional<unsigned> elf_index_of_section(const quv *file, std::string_view name) {
  const quv_section *section = quv_get_section_by_name(file, name);
  if (section == nullptr) return std::nullopt;
  return elf_data(section)->this_idx;
}

void elf_warn_of_missing_link(quv *file, const quv_section *section) {
  if (const auto report = elf_backend(file).link_order_error_handler) {
    report(_("%B: warning: sh_link not set for section `%A'"), file, section);
  }
}
