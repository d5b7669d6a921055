// The global symbols of an ELF link, and the state that the link keeps beside them.
//
// A "regular" input is one that is not a shared object. A back end derives its own entry from
// `elf_link_hash_entry` and its own table from `elf_typed_link_hash_table<Entry>`. The machine-less
// ELF vectors link with the generic table, so code that they can reach asks `is_elf_hash_table`.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "quv/elf/object.h"
#include "quv/elf/strtab.h"
#include "quv/link/link_hash.h"
#include "quv/link/merge.h"
#include "quv/link/stabs.h"

struct eh_frame_merge_state;
struct elf_vtable_record;
struct version_node;

/// A symbol's use of the GOT or the PLT: a count while symbols are added, an offset after sizing.
union got_plt_use {
  quv_signed_vma refcount;
  quv_vma offset;
};

/// The `offset` of a symbol that has no entry.
inline constexpr quv_vma elf_no_offset = ~quv_vma{0};

/// The `output_index` or `dynamic_index` of a symbol that has none.
inline constexpr long elf_no_index = -1;

/// The `output_index` of a symbol that is still to be written, and that a relocation needs.
inline constexpr long elf_index_wanted = -2;

struct elf_link_hash_entry : quv_link_hash_entry {
  long output_index = elf_no_index;
  long dynamic_index = elf_no_index;  ///< Provisional until the dynamic symbols are renumbered.
  got_plt_use got_use = {.offset = elf_no_offset};
  got_plt_use plt_use = {.offset = elf_no_offset};
  quv_size_type symbol_size = 0;
  uint8_t symbol_type = STT_NOTYPE;
  uint8_t st_other = 0;

  bool referenced_regular : 1 = false;
  bool defined_regular : 1 = false;
  bool referenced_dynamic : 1 = false;
  bool defined_dynamic : 1 = false;
  bool referenced_regular_nonweak : 1 = false;
  bool dynamic_adjust_done : 1 = false;
  bool needs_copy_reloc : 1 = false;
  bool needs_plt_entry : 1 = false;
  bool seen_non_elf : 1 = true;  ///< No ELF input was the first to mention it.
  bool version_hidden : 1 = false;
  bool made_local : 1 = false;
  bool forced_dynamic : 1 = false;  ///< By a dynamic list.
  bool gc_mark : 1 = false;
  bool non_got_reference : 1 = false;
  bool dynamic_definition_seen : 1 = false;
  bool weak_in_dynamic : 1 = false;  ///< Every shared object that refers to it does so weakly.
  bool address_equality_needed : 1 = false;
  bool unique_binding : 1 = false;

  quv_size_type dynstr_offset = 0;  ///< An index until the dynamic strings are finalised.
  /// For a weak definition in a shared object, the strong one at the same address.
  elf_link_hash_entry *weak_alias = nullptr;
  elf_internal_verdef *dynamic_version = nullptr;  ///< Of a definition in a shared object.
  version_node *script_version = nullptr;          ///< Of a regular definition.
  elf_vtable_record *vtable_info = nullptr;
  // Last, so that a format's own fields may begin in the padding after it.
  uint32_t name_hash = 0;  ///< Set when .hash is sized.

  bool has_dynamic_index() const { return dynamic_index != elf_no_index; }
  uint8_t visibility() const { return elf_st_visibility(st_other); }
  void set_visibility(uint8_t value) { st_other = (st_other & ~STV_MASK) | value; }

  /// Whether its visibility keeps other modules from seeing it.
  bool is_invisible() const { return visibility() == STV_INTERNAL || visibility() == STV_HIDDEN; }
};

/// A library, or a search path, that the dynamic section of `by` names.
struct needed_entry {
  quv *by;
  const char *name;
};

/// A local symbol that is copied into .dynsym.
struct local_dynamic_entry {
  quv *input;
  long input_index;
  long dynamic_index;
  elf_internal_sym sym;  ///< Its name is in the dynamic strings.
};

/// A row of the search table in .eh_frame_hdr.
struct eh_frame_array_ent {
  quv_vma initial_loc;
  quv_vma fde;
};

struct eh_frame_hdr_info {
  quv_section *hdr_sec = nullptr;  ///< The .eh_frame_hdr input section, which the linker makes.
  eh_frame_merge_state *cies = nullptr;
  size_t fde_count = 0;
  std::vector<eh_frame_array_ent> array;
  bool merge_cies = false;
  bool parsed_eh_frames = false;
  bool table = false;          ///< The header is to have a search table.
  bool table_refused = false;  ///< Some input's frames cannot be listed in one.
};

struct elf_link_hash_table : quv_link_hash_table {
  explicit elf_link_hash_table(const quv *output);

  bool dynamic_sections_made = false;
  bool relocatable_executable = false;
  quv *dynamic_owner = nullptr;  ///< The input that holds the sections the linker makes.

  /// What new entries start with; the offsets replace the counts when sizing begins.
  got_plt_use got_refcount_initial;
  got_plt_use plt_refcount_initial;
  got_plt_use got_offset_initial = {.offset = elf_no_offset};
  got_plt_use plt_offset_initial = {.offset = elf_no_offset};

  quv_size_type dynamic_symbol_count = 1;  ///< With the null symbol.
  elf_strtab_hash dynamic_strings;
  byte_vector dynamic_contents;  ///< Of .dynamic, whose `contents` points here.
  /// The words of the version sections that hold an index of `dynamic_strings`.
  std::vector<quv_byte *> version_name_fields;
  quv_size_type hash_bucket_count = 0;
  std::deque<needed_entry> needed_list;
  std::deque<needed_entry> runpath_list;
  std::vector<quv *> loaded_list;  ///< The inputs that the output depends on, oldest first.
  std::deque<local_dynamic_entry> dynamic_locals;

  /// The output sections whose symbols stand for local ones in dynamic relocations.
  quv_section *local_text_section = nullptr;
  quv_section *local_data_section = nullptr;
  elf_link_hash_entry *got_symbol = nullptr;
  elf_link_hash_entry *plt_symbol = nullptr;

  sec_merge_state merge_state;
  stabs_link_state stabs_state;
  eh_frame_hdr_info eh_frame_state;
  /// Sections that garbage collection has found a reason to keep, and has still to mark.
  std::vector<quv_section *> gc_requests;

  quv_section *tls_section = nullptr;  ///< The first output section of the TLS segment.
  quv_size_type tls_segment_size = 0;

  // Sections of the dynamic owner.
  quv_section *got_section = nullptr;
  quv_section *gotplt_section = nullptr;
  quv_section *relgot_section = nullptr;
  quv_section *plt_section = nullptr;
  quv_section *relplt_section = nullptr;
};

template <class Entry>
struct elf_typed_link_hash_table : elf_link_hash_table {
  static_assert(std::is_trivially_copyable_v<Entry>, "the journal saves entries as bytes");
  using elf_link_hash_table::elf_link_hash_table;

  quv_link_hash_entry *new_entry() override {
    static_assert(alignof(Entry) <= objalloc::alignment);
    static_assert(sizeof(Entry) % objalloc::alignment == 0);
    if (run_left_ == 0) {
      run_next_ = static_cast<std::byte *>(memory.allocate(entries_a_run * sizeof(Entry)));
      run_left_ = entries_a_run;
    }
    --run_left_;
    // Every field has its initialiser, so the record need not be cleared first.
    Entry *entry = new (std::exchange(run_next_, run_next_ + sizeof(Entry))) Entry;
    entry->got_use = got_refcount_initial;
    entry->plt_use = plt_refcount_initial;
    return entry;
  }
  size_t entry_size() const override { return sizeof(Entry); }

private:
  /// A link makes its entries by the ten thousand, so the pool gives them a block for each run of
  /// this many rather than a call, and a chunk every few dozen.
  static constexpr size_t entries_a_run = 256;

  std::byte *run_next_ = nullptr;  ///< Where the run's next entry goes.
  size_t run_left_ = 0;            ///< The entries still to be made in the run.
};

/// The table of a back end that adds nothing. The caller owns it.
quv_link_hash_table *_quv_elf_link_hash_table_create(quv *output);

inline bool is_elf_hash_table(const quv_link_info &info) {
  return info.hash->type == quv_link_elf_hash_table;
}

inline elf_link_hash_table &elf_hash_table(const quv_link_info &info) {
  return *static_cast<elf_link_hash_table *>(info.hash);
}

inline elf_link_hash_entry *elf_entry(quv_link_hash_entry *entry) {
  return static_cast<elf_link_hash_entry *>(entry);
}

inline elf_link_hash_entry *elf_link_hash_lookup(quv_link_info &info, std::string_view name,
                                                 bool create, bool copy, bool follow) {
  return elf_entry(quv_link_hash_lookup(info.hash, name, create, copy, follow));
}

/// Calls `visit(Entry *)` for every symbol, looking behind warnings. A visitor that answers false
/// stops the walk, which then answers false; one that answers nothing sees them all.
template <class Entry = elf_link_hash_entry, class Visitor>
bool elf_link_hash_traverse(quv_link_info &info, Visitor &&visit) {
  return quv_link_hash_traverse<Entry>(info.hash, [&](Entry *entry) {
    if constexpr (std::is_void_v<decltype(visit(entry))>) {
      visit(quv_link_skip_warning(entry));
      return true;
    } else {
      return visit(quv_link_skip_warning(entry));
    }
  });
}

/// Whether the file, which may be null, is a shared object.
inline bool elf_is_shared_object(const quv *file) {
  return file != nullptr && (file->flags & DYNAMIC);
}

/// A symbol's name up to its version.
inline std::string_view elf_unversioned_name(std::string_view name) {
  return name.substr(0, name.find(ELF_VER_CHR));
}

/// The entries of an input's global symbols that are defined, ordered by where they are.
std::vector<elf_link_hash_entry *> elf_sorted_definitions(const quv *input);

/// The run of such a list that lies at one place.
std::span<elf_link_hash_entry *const>
elf_definitions_at(std::span<elf_link_hash_entry *const> sorted, const quv_section *section,
                   quv_vma value);

/// Sets `forced_dynamic` if the dynamic list asks for the symbol. `sym` may be null.
void quv_elf_link_mark_dynamic_symbol(quv_link_info &info, elf_link_hash_entry *entry,
                                      const elf_internal_sym *sym);

/// Whether a shared object's references to its own definition of the symbol stay inside it.
inline bool elf_binds_symbolically(const quv_link_info &info, const elf_link_hash_entry *entry) {
  return info.symbolic || (info.has_dynamic_list && !entry->forced_dynamic);
}

/// Whether references must go through the dynamic linker. Null stands for a local symbol.
bool _quv_elf_dynamic_symbol_p(const elf_link_hash_entry *entry, const quv_link_info &info,
                               bool ignore_protected);

/// Whether references resolve within the output. Null stands for a local symbol, and
/// `local_protected` is the answer for a protected function.
bool _quv_elf_symbol_refs_local_p(const elf_link_hash_entry *entry, const quv_link_info &info,
                                  bool local_protected);
