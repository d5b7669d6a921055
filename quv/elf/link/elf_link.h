// The ELF linker, as the target vectors and the linker program see it.
//
// A link calls, in this order: add symbols for each input; the duplicate check for each section;
// garbage collection; merging; `_quv_elf_tls_setup`, the script's assignments and the two sizing
// passes; `quv_elf_discard_info` once sections have been placed; and the final link.
#pragma once

#include <optional>
#include <span>

#include "quv/elf/link/hash_table.h"
#include "quv/link/version_script.h"

// Operations of the ELF vectors.

bool quv_elf_link_add_symbols(quv *input, quv_link_info &info);
void _quv_elf_link_just_syms(quv_section *section, quv_link_info &info);
void _quv_elf_section_already_linked(quv *input, quv_section *section, quv_link_info &info);
void _quv_elf_copy_link_hash_symbol_type(quv *output, quv_link_hash_entry *destination,
                                         quv_link_hash_entry *source);
bool quv_elf_gc_sections(quv *output, quv_link_info &info);
bool _quv_elf_merge_sections(quv *output, quv_link_info &info);
bool quv_elf_final_link(quv *output, quv_link_info &info);

// Shared objects as inputs. These ignore a handle that is not an ELF object.

/// How a shared object entered the link; the values combine as bits.
enum : unsigned {
  lib_normal = 0,
  lib_as_needed = 1,      ///< It is recorded as needed only if it is used.
  lib_dt_needed = 2,      ///< Another library needs it.
  lib_no_add_needed = 4,  ///< The libraries that it needs are not to be loaded.
  lib_no_needed = 8,      ///< It may not be recorded as needed for a regular object's sake.
};

unsigned quv_elf_get_dyn_lib_class(const quv *file);
void quv_elf_set_dyn_lib_class(quv *file, unsigned bits);

/// The name to record as needed if the library has none of its own. It is not copied.
void quv_elf_set_dt_needed_name(quv *file, const char *name);

/// The name under which the library is recorded, once it has been added; or null.
const char *quv_elf_get_dt_soname(const quv *file);

/// What one library needs, last entry first, read from its dynamic section.
std::optional<std::vector<needed_entry>> quv_elf_get_quv_needed_list(quv *file);

/// What the libraries added so far need, and where they look for it. The lists grow as more are
/// added, so walk them by index.
const std::deque<needed_entry> &quv_elf_get_needed_list(const quv_link_info &info);
const std::deque<needed_entry> &quv_elf_get_runpath_list(const quv_link_info &info);

// Sizing.

/// Finds the first thread-local output section and gives it the alignment of the whole segment.
quv_section *_quv_elf_tls_setup(quv *output, quv_link_info &info);

/// Announces that the script will assign the symbol, or with `provide` may do so.
bool quv_elf_record_link_assignment(quv *output, quv_link_info &info, const char *name,
                                    bool provide, bool hidden);

struct elf_described_sections;

/// What the command line and the scripts ask to have in the dynamic section. Null is "none".
struct elf_dynamic_settings {
  const char *soname = nullptr;
  const char *rpath = nullptr;
  const char *filter = nullptr;
  const char *audit = nullptr;
  const char *dependency_audit = nullptr;
  std::vector<const char *> auxiliary_filters = {};
  std::vector<version_node *> versions = {};  ///< In script order.
  /// The sections by name, if the caller knows them; its stack notes save looking for them.
  const elf_described_sections *described = nullptr;
};

/// Decides the stack's permissions, assigns versions and sizes the dynamic sections. `interpreter`
/// becomes the .interp section, for the caller to fill, or null.
bool quv_elf_size_dynamic_sections(quv *output, quv_link_info &info,
                                   const elf_dynamic_settings &settings, quv_section *&interpreter);

/// Numbers the dynamic symbols, and sizes their table, their hash tables and their strings.
bool quv_elf_size_dynsym_hash_dynstr(quv *output, quv_link_info &info);

/// The first ".eh_frame", the first ".stab", the first section named `records_name` and the first
/// ".note.GNU-stack" of each input that has one, each list in the order of the link's inputs, as a
/// caller that indexes the sections by name knows them. They must cover every input: a caller that
/// holds only some of them gives none.
struct elf_described_sections {
  std::span<quv_section *const> frames;
  std::span<quv_section *const> stabs;
  std::string_view records_name = {};
  std::span<quv_section *const> records = {};
  std::span<quv_section *const> stack_notes = {};
};

/// Takes, input by input in the link's order, the first section of a name from a list of those
/// in that order.
class elf_first_in_each_input {
public:
  explicit elf_first_in_each_input(std::span<quv_section *const> sections) : rest_(sections) {}

  /// The input's section, or null if it has none. Ask of every input, in turn.
  quv_section *take(const quv *input) {
    if (rest_.empty() || rest_.front()->owner != input) return nullptr;
    quv_section *section = rest_.front();
    rest_ = rest_.subspan(1);
    return section;
  }
  bool is_done() const { return rest_.empty(); }

private:
  std::span<quv_section *const> rest_;
};

/// The name of the section whose records `quv_elf_discard_info` has the output's back end drop
/// for an input of its own; empty if there is none.
std::string_view elf_discard_info_section(const quv *output);

/// Removes the stabs and exception frames of discarded code. Answers whether any size changed.
/// `known` saves looking through each input's sections for those that describe the others.
bool quv_elf_discard_info(quv *output, quv_link_info &info,
                          const elf_described_sections *known = nullptr);

// Comparing sections.

/// Whether the two have the same ELF type; also true unless both are ELF sections.
bool _quv_elf_match_sections_by_type(const quv *a_file, const quv_section *a, const quv *b_file,
                                     const quv_section *b);

/// Whether the two are of one type and define the same symbols.
bool quv_elf_match_symbols_in_sections(const quv_section *a, const quv_section *b,
                                       quv_link_info &info);

/// The section that can stand in for a discarded duplicate, or null.
quv_section *_quv_elf_check_kept_section(quv_section *section, quv_link_info &info);
