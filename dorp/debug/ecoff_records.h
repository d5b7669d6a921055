// The ECOFF debugging records that the directives collect and the table writer lays out.
//
// Records point at one another (a block's end at its beginning, a type at the tag it names), so
// each kind lives in a deque, whose elements never move. Indexes into the output tables are only
// known when the tables are written; until then the entries that must receive one are kept as
// forward references.

#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/ecoff.h"
#include "quv/ecoff/records.h"

struct as_symbol;
struct frag;
struct ecoff_file_record;
struct ecoff_local_symbol;
struct ecoff_procedure;

inline constexpr int ecoff_max_dimensions = 6;

struct ecoff_aux_entry {
  enum class kind : uint8_t { type_word, relative_index, integer };
  kind what = kind::integer;
  ecoff_tir type_word;
  ecoff_rndx relative_index;
  int64_t integer = 0;
  int64_t position = 0;  ///< in its file's entries
};

/// Two auxiliary entries that wait for a symbol's output: its index and its file's.
struct ecoff_forward_ref {
  ecoff_aux_entry *index;
  ecoff_aux_entry *file_index;
};

struct ecoff_tag {
  std::string name;
  std::vector<ecoff_forward_ref> forward_refs;
  uint8_t basic_type = btNil;
  int64_t file_index = -1;
  ecoff_local_symbol *definition = nullptr;
};

/// The tags that one procedure or block declares; they go out of scope with it.
struct ecoff_tag_block {
  std::vector<std::unique_ptr<ecoff_tag>> tags;
};

/// A type as the description directives build it up.
struct ecoff_type_info {
  uint8_t basic_type = btNil;
  bool bitfield = false;
  ecoff_tag *tag = nullptr;
  int num_dimensions = 0;
  std::array<int64_t, ecoff_max_dimensions> dimensions{};
  int num_sizes = 0;
  std::array<int64_t, ecoff_max_dimensions> sizes{};
  bool extra_sizes = false;  ///< the first size is the tag's
  std::array<uint8_t, ecoff_max_dimensions> qualifiers{};
  int coff_type = 0;  ///< the COFF basic type as given
};

struct ecoff_local_symbol {
  std::optional<std::string> name;
  as_symbol *symbol = nullptr;
  int64_t addend = 0;
  ecoff_file_record *file = nullptr;
  ecoff_procedure *procedure = nullptr;  ///< the one open when this symbol was added
  ecoff_local_symbol *begin = nullptr;   ///< of an stEnd
  ecoff_aux_entry *end_index = nullptr;  ///< of a procedure: receives the index after its end
  std::vector<ecoff_forward_ref> forward_refs;
  int64_t output_index = -1;  ///< within the file
  /// The record itself, which also serves as the external record of `symbol`.
  ecoff_ext external;

  ecoff_sym &record() { return external.asym; }
};

struct ecoff_procedure {
  ecoff_local_symbol *symbol = nullptr;
  ecoff_file_record *file = nullptr;
  ecoff_pdr descriptor{.isym = -1, .iline = -1, .lnLow = -1, .lnHigh = -1};
};

struct ecoff_file_record {
  ecoff_fdr descriptor{.fMerge = true};
  std::string name;
  bool fake = false;  ///< made up from the input's name, not from .file
  ecoff_aux_entry *void_type = nullptr;
  ecoff_aux_entry *int_type = nullptr;
  std::vector<ecoff_local_symbol *> scopes;
  int64_t index = 0;

  std::deque<ecoff_local_symbol> symbols;
  std::deque<ecoff_procedure> procedures;
  std::deque<ecoff_aux_entry> aux;
  /// The local strings, by pages that no string crosses.
  std::vector<uint8_t> strings;
  std::unordered_map<std::string, int64_t> string_offsets;
  /// Simple type words already entered, by their packed form.
  std::unordered_map<uint32_t, ecoff_aux_entry *> types;
};

struct ecoff_line_entry {
  ecoff_file_record *file;
  ecoff_procedure *procedure;
  frag *fragment;
  uint64_t offset;
  int64_t line;
};

/// Everything the directives have collected.
struct ecoff_debug_state {
  std::deque<ecoff_file_record> files;
  ecoff_file_record *current_file = nullptr;
  ecoff_procedure *current_procedure = nullptr;
  ecoff_procedure *first_procedure = nullptr;
  std::vector<ecoff_line_entry> lines;
  /// Lines outside any procedure, which the next .ent adopts.
  std::vector<ecoff_line_entry> lines_before_procedure;
  std::vector<std::unique_ptr<ecoff_tag_block>> tag_blocks;
  std::unordered_map<std::string, ecoff_tag *> tags;
  std::optional<std::string> last_file_name;
  bool stabs_seen = false;
  /// The type of the latest function described by .def, for the end of its procedure.
  std::optional<ecoff_type_info> last_function_type;
};

inline ecoff_debug_state ecoff_state;

// Shared by the directives and the table writer.
/// The file record that symbols go to; a fatal error when there is none.
ecoff_file_record &current_ecoff_file();
/// Starts a file record named after the input, before any other.
void make_fake_ecoff_file();
bool ecoff_type_needs_tag(uint8_t basic_type);
/// Whether a simple type is looked up among those already entered, and whether a match is used.
enum class type_reuse { none, lookup, reuse };
/// Adds the auxiliary entries of a type and returns its type word entry.
ecoff_aux_entry *add_aux_sym_tir(const ecoff_type_info &type, type_reuse hashing,
                                 ecoff_file_record &file);
/// The innermost tag of that name, made in the innermost block if there is none. A definition
/// given makes it the tag's.
ecoff_tag *get_ecoff_tag(const std::string &name, ecoff_local_symbol *definition,
                         uint8_t basic_type);
void push_ecoff_tag_block();
ecoff_local_symbol *add_ecoff_symbol(std::optional<std::string> name, uint8_t type,
                                     uint8_t storage_class, as_symbol *symbol, int64_t addend,
                                     int64_t value, uint32_t index);
void add_ecoff_file(std::optional<std::string> name, bool fake);
int64_t add_ecoff_string(ecoff_file_record &file, std::string_view text);
/// Defines, as a block without members, each tag of the innermost block still referred to, and
/// closes the block.
void close_ecoff_tag_block();
/// The same for the outermost block, at the end.
void close_outermost_tag_block();
