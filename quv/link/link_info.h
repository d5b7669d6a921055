// The settings and state of one link.
//
// The linker program owns one `quv_link_info` for its whole run and hands it to every link
// operation. The library writes only the symbol table behind `hash` and the two dynamic flag words.
#pragma once

#include <vector>

#include "quv/core/handle.h"
#include "quv/link/callbacks.h"

struct quv_hash_table;
class version_pattern_list;

/// What to do about a symbol that stays undefined.
enum quv_link_report_method { report_not_set, report_ignore, report_warning, report_error };

enum quv_link_strip {
  strip_none,
  strip_debug,
  strip_some,  ///< Keep only the names in `keep_hash`.
  strip_all,
};

/// Which local symbols are left out.
enum quv_link_discard {
  discard_merge_labels,  ///< In a final link, the local labels of merged sections.
  discard_none,
  discard_locals,  ///< Local labels.
  discard_all,
};

struct quv_link_info {
  bool relocatable = false;
  bool emit_relocs = false;  ///< Keep relocations in a final output.
  bool task_link = false;
  bool shared = false;  ///< Also set for a position-independent executable.
  bool symbolic = false;
  bool export_dynamic = false;
  bool traditional_format = false;  ///< Leave stabs and exception frames as they are.
  bool optimize = false;            ///< Search for the best number of hash buckets.
  bool allow_multiple_definition = false;
  bool allow_undefined_version = true;
  bool default_symver = false;
  bool default_imported_symver = false;
  bool keep_memory = true;  ///< Read each input's symbols and relocations only once.
  bool notice_all = false;
  bool nocopyreloc = false;
  bool new_dtags = false;
  bool combreloc = true;  ///< Sort the dynamic relocations.
  bool eh_frame_hdr = false;
  bool strip_discarded = true;  ///< Drop the global symbols of discarded sections.
  bool pie = false;
  bool executable = false;  ///< Position-independent or not.
  bool execstack = false;
  bool noexecstack = false;
  bool relro = false;
  bool warn_shared_textrel = false;
  bool warn_alternate_em = false;
  bool gc_sections = false;
  bool print_gc_sections = false;
  bool emit_hash = true;
  bool emit_bloom_hash = false;
  bool reduce_memory_overheads = false;
  bool dynamic_list_data = false;  ///< Every data symbol is dynamic.
  bool has_dynamic_list = false;

  const char *build_id_style = nullptr;
  quv_link_report_method unresolved_in_objects = report_not_set;
  quv_link_report_method unresolved_in_shared_libs = report_not_set;
  quv_link_strip strip = strip_none;
  quv_link_discard discard = discard_merge_labels;
  char wrap_char = 0;  ///< Skipped, like a target's leading character, when wrapping a name.
  char path_separator = ':';

  const quv_link_callbacks *callbacks = &quv_silent_link_callbacks;
  quv_link_hash_table *hash = nullptr;
  quv_hash_table *keep_hash = nullptr;
  quv_hash_table *notice_hash = nullptr;  ///< Names whose every mention goes to `notice`.
  quv_hash_table *wrap_hash = nullptr;

  quv *output_quv = nullptr;
  quv *input_quvs = nullptr;  ///< Chained through `link_next`; see `quv_link_inputs`.
  quv **input_quvs_tail = &input_quvs;

  /// Where the generic final link puts one file-name symbol for each input.
  quv_section *object_symbols_section = nullptr;
  std::vector<const char *> gc_roots;
  const char *init_function = nullptr;
  const char *fini_function = nullptr;
  int relax_pass = 1;  ///< The passes wanted; while relaxing, the current one, from 0.
  int relax_trip = 0;
  int auto_import = -1;  ///< Nonzero: the generic archive scan also tries "__imp_" names.
  unsigned spare_dynamic_tags = 5;
  quv_vma dt_flags = 0;
  quv_vma dt_flags_1 = 0;
  quv_vma relro_start = 0;
  quv_vma relro_end = 0;
  version_pattern_list *dynamic_list = nullptr;
};

/// Whether the strip setting drops a symbol of this name.
bool quv_link_strips_symbol(const quv_link_info &info, const char *name);

inline bool quv_link_strips_debugging(const quv_link_info &info) {
  return info.strip == strip_all || info.strip == strip_debug;
}

/// Whether the discard setting drops a local symbol of this name and section.
bool quv_link_discards_local(const quv_link_info &info, quv *input, const char *name,
                             const quv_section *section);

/// A walk along a list whose records are chained through the member `Next`.
template <class Record, Record *Record::*Next>
struct quv_chain_range {
  struct iterator {
    Record *record;
    Record *operator*() const { return record; }
    iterator &operator++() {
      record = record->*Next;
      return *this;
    }
    bool operator==(const iterator &) const = default;
  };

  Record *first;
  iterator begin() const { return {first}; }
  iterator end() const { return {nullptr}; }
};

/// For `for (quv *input : quv_link_inputs(info))`.
inline quv_chain_range<quv, &quv::link_next> quv_link_inputs(const quv_link_info &info) {
  return {info.input_quvs};
}

inline void quv_link_append_input(quv_link_info &info, quv *input) {
  *info.input_quvs_tail = input;
  info.input_quvs_tail = &input->link_next;
}
