// Sections: the named parts of a file.
//
// A handle keeps its sections in a list, in creation order, and in an index by name; names need
// not be unique, and are not copied. The common, undefined, absolute and indirect sections exist
// once for the whole library and belong to no handle.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quv/core/handle.h"

inline constexpr flagword SEC_NO_FLAGS = 0;
inline constexpr flagword SEC_ALLOC = 0x1;
inline constexpr flagword SEC_LOAD = 0x2;
inline constexpr flagword SEC_RELOC = 0x4;
inline constexpr flagword SEC_READONLY = 0x8;
inline constexpr flagword SEC_CODE = 0x10;
inline constexpr flagword SEC_DATA = 0x20;
inline constexpr flagword SEC_ROM = 0x40;
inline constexpr flagword SEC_CONSTRUCTOR = 0x80;
inline constexpr flagword SEC_HAS_CONTENTS = 0x100;
inline constexpr flagword SEC_NEVER_LOAD = 0x200;
inline constexpr flagword SEC_THREAD_LOCAL = 0x400;
inline constexpr flagword SEC_IS_COMMON = 0x1000;
inline constexpr flagword SEC_DEBUGGING = 0x2000;
inline constexpr flagword SEC_IN_MEMORY = 0x4000;  ///< `contents` holds the data.
inline constexpr flagword SEC_EXCLUDE = 0x8000;
inline constexpr flagword SEC_SORT_ENTRIES = 0x10000;
inline constexpr flagword SEC_LINK_ONCE = 0x20000;
inline constexpr flagword SEC_LINK_DUPLICATES = 0xc0000;  ///< A field with the next four values.
inline constexpr flagword SEC_LINK_DUPLICATES_DISCARD = 0;
inline constexpr flagword SEC_LINK_DUPLICATES_ONE_ONLY = 0x40000;
inline constexpr flagword SEC_LINK_DUPLICATES_SAME_SIZE = 0x80000;
inline constexpr flagword SEC_LINK_DUPLICATES_SAME_CONTENTS = 0xc0000;
inline constexpr flagword SEC_LINKER_CREATED = 0x100000;
inline constexpr flagword SEC_KEEP = 0x200000;
inline constexpr flagword SEC_SMALL_DATA = 0x400000;
inline constexpr flagword SEC_MERGE = 0x800000;
inline constexpr flagword SEC_STRINGS = 0x1000000;
inline constexpr flagword SEC_GROUP = 0x2000000;
inline constexpr flagword SEC_COFF_SHARED_LIBRARY = 0x4000000;
inline constexpr flagword SEC_SHARED = 0x8000000;
inline constexpr flagword SEC_BLOCK = 0x10000000;
inline constexpr flagword SEC_CLINK = 0x20000000;

/// What kind of link-time record an input section carries.
enum quv_section_info_type : uint8_t {
  SEC_INFO_NONE,
  SEC_INFO_STABS,
  SEC_INFO_MERGE,
  SEC_INFO_EH_FRAME,
  SEC_INFO_JUST_SYMS,
};

/// One end of the list that a link hangs on a section: sections while the linker places inputs,
/// link orders afterwards. The two are separate members, so clear the one that was in use.
struct quv_section_map_link {
  quv_link_order *link_order = nullptr;
  quv_section *s = nullptr;
};

/// What few sections have: the line numbers of a format that keeps them in a table of their own.
/// A link reads many thousands of sections, so this is a record of its own in the owner's pool,
/// made on first use (see `quv_section_rare_data`).
struct quv_section_rare {
  file_ptr line_filepos = 0;
  unsigned lineno_count = 0;
};

struct quv_section {
  // Members of four bytes and less go in pairs, so that the many input sections carry no padding.
  const char *name = nullptr;
  int id = 0;     ///< Unique in the process.
  int index = 0;  ///< The handle's section count when the section was made.
  quv_section *next = nullptr;
  quv_section *prev = nullptr;
  flagword flags = 0;
  unsigned alignment_power = 0;

  bool user_set_vma = false;
  bool linker_mark = false;
  bool linker_has_input = false;
  bool gc_mark = false;
  bool segment_mark = false;
  quv_section_info_type sec_info_type = SEC_INFO_NONE;
  bool use_rela_p = false;
  bool has_tls_reloc = false;
  bool has_gp_reloc = false;
  bool reloc_done = false;
  unsigned entsize = 0;

  quv_vma vma = 0;
  quv_vma lma = 0;
  quv_size_type size = 0;
  quv_size_type rawsize = 0;  ///< The size on file once a link has changed `size`, else 0.
  quv_vma output_offset = 0;
  quv_section *output_section = nullptr;

  arelent *relocation = nullptr;    ///< The relocations read from the file.
  arelent **orelocation = nullptr;  ///< The relocations to write.
  unsigned reloc_count = 0;
  int target_index = 0;  ///< The section's number in the file.

  file_ptr filepos = 0;
  file_ptr rel_filepos = 0;
  void *userdata = nullptr;             ///< Free for the program.
  quv_byte *contents = nullptr;         ///< Not owned: normally in the handle's pool.
  quv_section *kept_section = nullptr;  ///< For a discarded duplicate, the one kept in its place.
  /// In the owner's pool; read it through `quv_section_rare_data`.
  quv_section_rare *rare = nullptr;
  void *used_by_quv = nullptr;  ///< The format's record, in the handle's pool.
  quv *owner = nullptr;
  /// The section symbol. An input's sections are many and few of them are ever named by a
  /// relocation or a symbol table, so theirs is made on first use: read it through
  /// `quv_section_symbol`.
  quv_symbol *symbol = nullptr;
  quv_section_map_link map_head = {};
  quv_section_map_link map_tail = {};
  quv_section *next_with_same_name = nullptr;
};

/// Makes the symbol of a section read from a file, which its handle leaves for the first use.
quv_symbol *quv_make_section_symbol(quv_section *section);

/// The section's rare members, all empty for a section that has none.
inline const quv_section_rare &quv_section_rare_data(const quv_section *section) {
  static constexpr quv_section_rare none;
  return section->rare != nullptr ? *section->rare : none;
}

quv_section_rare &quv_make_section_rare_data(quv_section *section);

/// The same to fill in, made now if need be.
inline quv_section_rare &quv_section_rare_data_to_write(quv_section *section) {
  return section->rare != nullptr ? *section->rare : quv_make_section_rare_data(section);
}

/// The section symbol, made now if need be; null only for a section that belongs to no handle
/// and was given none.
inline quv_symbol *quv_section_symbol(quv_section *section) {
  if (section->symbol != nullptr || section->owner == nullptr) return section->symbol;
  return quv_make_section_symbol(section);
}

/// The slot that relocations against the section point at.
inline quv_symbol **quv_section_symbol_ptr_ptr(quv_section *section) {
  quv_section_symbol(section);
  return &section->symbol;
}

extern quv_section quv_com_section;
extern quv_section quv_und_section;
extern quv_section quv_abs_section;
extern quv_section quv_ind_section;

inline bool quv_is_abs_section(const quv_section *section) { return section == &quv_abs_section; }
inline bool quv_is_und_section(const quv_section *section) { return section == &quv_und_section; }
inline bool quv_is_ind_section(const quv_section *section) { return section == &quv_ind_section; }

/// True of the shared common section and of a target's own, such as ".scommon".
inline bool quv_is_com_section(const quv_section *section) {
  return (section->flags & SEC_IS_COMMON) != 0;
}

/// Whether this is one of the four shared sections.
inline bool quv_is_const_section(const quv_section *section) {
  return section == &quv_com_section || quv_is_und_section(section) ||
         quv_is_abs_section(section) || quv_is_ind_section(section);
}

/// Whether a link has dropped this input section.
inline bool quv_is_discarded_section(const quv_section *section) {
  return !quv_is_abs_section(section) && quv_is_abs_section(section->output_section) &&
         section->sec_info_type != SEC_INFO_MERGE && section->sec_info_type != SEC_INFO_JUST_SYMS;
}

/// The number of bytes that the section has on file.
inline quv_size_type quv_get_section_limit(const quv_section *section) {
  return section->rawsize != 0 ? section->rawsize : section->size;
}

/// The address at which an input section ends up.
inline quv_vma quv_output_address(const quv_section *section) {
  return section->output_section->vma + section->output_offset;
}

// Walking: `for (quv_section *section : quv_sections(file))`. The link to the next section is read
// after the body has run.

struct quv_section_range {
  struct iterator {
    quv_section *section;
    quv_section *operator*() const { return section; }
    iterator &operator++() {
      section = section->next;
      return *this;
    }
    bool operator==(const iterator &) const = default;
  };

  quv_section *first;
  iterator begin() const { return {first}; }
  iterator end() const { return {nullptr}; }
};

inline quv_section_range quv_sections(const quv *file) { return {file->sections}; }
inline unsigned quv_count_sections(const quv *file) { return file->section_count; }
/// Grows whenever a section is entered into any handle or a handle's list is cleared: while it
/// stays the same, every handle's `section_count` does too, save where a caller lowers an
/// output's own count directly. A caller that sums the counts of many handles asks this first.
uint64_t quv_section_list_changes();

/// The oldest section of that name, or null. Its `next_with_same_name` may not be set: walk the
/// others of the name through `quv_get_section_chain_by_name`.
quv_section *quv_get_section_by_name(const quv *file, std::string_view name);

/// The same, with `next_with_same_name` leading from it to the others of the name.
quv_section *quv_get_section_chain_by_name(const quv *file, std::string_view name);

/// The first section of that name that `accept(section)` holds of. After the oldest, sections are
/// tried from the newest back.
template <class Predicate>
quv_section *quv_get_section_by_name_if(const quv *file, std::string_view name,
                                        Predicate &&accept) {
  quv_section *section = quv_get_section_chain_by_name(file, name);
  while (section != nullptr && !accept(section)) section = section->next_with_same_name;
  return section;
}

template <class Predicate>
quv_section *quv_sections_find_if(const quv *file, Predicate &&accept) {
  quv_section *section = file->sections;
  while (section != nullptr && !accept(section)) section = section->next;
  return section;
}

/// "STEM.N", in the handle's pool, for the first free N from `*count` (or 1), which is advanced.
const char *quv_get_unique_section_name(quv *file, std::string_view stem, int *count);

// Creation. All fail once output has begun. The name must outlive the handle (see `quv_strdup`).

/// The section of that name, shared ones included, made if need be.
quv_section *quv_make_section_old_way(quv *file, const char *name);

/// A new section; null, with no error set, when the name is taken or reserved.
quv_section *quv_make_section_with_flags(quv *file, const char *name, flagword flags);
quv_section *quv_make_section(quv *file, const char *name);

/// A new section, whether or not the name is taken.
quv_section *quv_make_section_anyway_with_flags(quv *file, const char *name, flagword flags);
quv_section *quv_make_section_anyway(quv *file, const char *name);
/// Enters a section that a format has made and filled in itself, with its record, into the
/// handle as the above do: gives it its id, index and owner, and puts it last in the list. The
/// format's hook is not called. False, with nothing entered, where the handle takes no more.
bool quv_enter_made_section(quv *file, quv_section *section);

// Editing the list. These leave `section_count` and the index by name alone, and a removed
// section keeps its own links.

void quv_section_list_remove(quv *file, quv_section *section);
void quv_section_list_append(quv *file, quv_section *section);
void quv_section_list_prepend(quv *file, quv_section *section);
void quv_section_list_insert_after(quv *file, quv_section *anchor, quv_section *section);
void quv_section_list_insert_before(quv *file, quv_section *anchor, quv_section *section);

inline bool quv_section_removed_from_list(const quv *file, const quv_section *section) {
  return section->next == nullptr ? file->section_last != section : section->next->prev != section;
}

/// Forgets every section.
void quv_section_list_clear(quv *file);

// Attributes and contents.

inline void quv_set_section_flags(quv *, quv_section *section, flagword flags) {
  section->flags = flags;
}

/// Fails once output has begun.
bool quv_set_section_size(quv *file, quv_section *section, quv_size_type size);

/// Stores `data` at `offset`, and marks the output as begun.
bool quv_set_section_contents(quv *file, quv_section *section, std::span<const quv_byte> data,
                              file_ptr offset);

/// Fills `buffer` from `offset`. A section without contents reads as zeros.
bool quv_get_section_contents(quv *file, quv_section *section, std::span<quv_byte> buffer,
                              file_ptr offset);

/// Whether it is safe to allocate for the section: false, with the error set, when a damaged
/// header claims more bytes than the file can supply.
bool quv_section_size_is_sane(quv *file, const quv_section *section);

/// The whole section, in a buffer of the larger of its two sizes.
std::optional<std::vector<quv_byte>> quv_malloc_and_get_section(quv *file, quv_section *section);

/// The same for callers that are not linking: a relocatable object's relocations are applied,
/// against `symbols` or, when that is empty, the file's own.
std::optional<std::vector<quv_byte>>
quv_simple_get_relocated_section_contents(quv *file, quv_section *section,
                                          quv_symbol_table symbols = {});

/// Inflates the contents of a ".zdebug_" section; on failure they are left as they were.
bool quv_uncompress_section_contents(std::vector<quv_byte> &contents);
