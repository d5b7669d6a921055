// What the passes of the ECOFF reader share: the tables of one objfile with their records swapped
// in, the pending types of each file, and the checked ways into the tables.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/ecoff.h"
#include "quv/ecoff/records.h"
#include "zox/base/defs.h"

struct objfile;
struct partial_symtab;
struct quv;
struct type;

/// Record `index` of a table; nothing when it lies outside.
inline std::optional<byte_span> table_record(const byte_vector &table, int64_t index, size_t size) {
  if (index < 0) return std::nullopt;
  return ecoff_record(byte_span(table), static_cast<uint64_t>(index), size);
}

/// The ECOFF tables of one objfile, kept with it.
struct mdebug_file {
  quv *handle = nullptr;
  const ecoff_debug_swap *swap = nullptr;
  ecoff_debug_info info;
  std::vector<ecoff_fdr> fdrs;
  std::vector<ecoff_ext> externals;
  /// The externals grouped by file, each group in table order; the placeholder's (-1) first.
  std::vector<std::vector<int>> externals_of_file;
  /// For each file, the types of its type-defining symbols by local symbol index.
  std::vector<std::unordered_map<int64_t, type *>> pending;
  std::array<type *, 64> basic_types{};
  bool relocatable = false;

  int file_count() const { return static_cast<int>(fdrs.size()); }
  /// Local symbol `index` of file `fd`; nothing when either is out of range.
  std::optional<ecoff_sym> local_symbol(int fd, int64_t index) const;
  /// The name of a local symbol of file `fd`, "" when its string lies outside the table.
  std::string_view local_name(int fd, const ecoff_sym &sym) const;
  std::string_view external_name(const ecoff_ext &ext) const;
  /// Auxiliary word `index` of file `fd`: nothing beyond the file's or the table's entries.
  std::optional<byte_span> aux(int fd, int64_t index) const;
  std::optional<int32_t> aux_word(int fd, int64_t index) const;
  /// The file that relative file index `rf` of file `cf` names, or -1.
  int relative_file(int cf, int64_t rf) const;
  bool big_endian(int fd) const { return fdrs[fd].fBigendian; }
  std::string_view file_name(int fd) const;
};

/// What a partial symbol table of this reader remembers of its file.
struct mdebug_pst_private {
  mdebug_file *tables = nullptr;
  int file_index = -1;  ///< -1 for the placeholder of an objfile's externals.
  enum language language = language_unknown;
};

/// Section offsets of the kinds that ECOFF storage classes name; the internal errors of a file
/// without such a section.
CORE_ADDR mdebug_text_offset(const objfile *file);
CORE_ADDR mdebug_data_offset(const objfile *file);
CORE_ADDR mdebug_bss_offset(const objfile *file);

bool is_undefined_class(int sc);
bool is_data_class(int sc);
bool is_bss_class(int sc);
bool is_text_class(int sc);
bool is_common_class(int sc);

/// Whether a typedef names an opaque type of another file, which gets no symbol.
bool has_opaque_xref(const mdebug_file &tables, int fd, const ecoff_sym &sym);

/// The expansion of a table, installed as its read hook.
void mdebug_psymtab_to_symtab(partial_symtab *pst);

/// The type that auxiliary entry `index` of file `fd` names; never null. With `bitsize`, a bit
/// field's width is given back instead of being applied.
type *mdebug_parse_type(mdebug_file &tables, int fd, int64_t index, int *bitsize,
                        std::string_view symbol_name, objfile *file);
/// The pending type of a type-defining symbol, made when it has none.
type *mdebug_pending_type(mdebug_file &tables, int fd, int64_t symbol_index, objfile *file,
                          type *made);
type *mdebug_find_pending(mdebug_file &tables, int fd, int64_t symbol_index);
