// Symbol files: the registry of readers, opening a file and running its reader in a fixed order
// with the progress messages users see, separate debug files, re-reading files that changed on
// disk, and resetting every user of symbols when the symbol world changes.
//
// A file is read in two steps: at load, minimal symbols and partial symbol tables; full symbols
// only when a lookup needs a unit. That is what keeps a large program quick to open.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"

struct quv;
struct quv_section;
struct section_addr_info;
struct symfile_segment_data;

/// `symbol_file_add` flags.
using symfile_add_flags = int;
inline constexpr symfile_add_flags SYMFILE_VERBOSE = 0x2;
inline constexpr symfile_add_flags SYMFILE_MAIN_PROGRAM = 0x4;
inline constexpr symfile_add_flags SYMFILE_DEFER_BREAKPOINTS = 0x8;

/// A symbol-file reader, a static record of its module.
struct sym_fns {
  int sym_flavour;  ///< The object-file flavour it reads.
  void (*sym_new_init)(objfile *file) = nullptr;
  void (*sym_init)(objfile *file) = nullptr;
  void (*sym_read)(objfile *file, symfile_add_flags flags) = nullptr;
  void (*sym_finish)(objfile *file) = nullptr;
  void (*sym_offsets)(objfile *file, const section_addr_info &addrs) = nullptr;
  std::unique_ptr<symfile_segment_data> (*sym_segments)(quv *file) = nullptr;
  void (*sym_read_linetable)() = nullptr;
  const sym_fns *next = nullptr;
};

/// The reader registered last is found first.
void add_symtab_fns(sym_fns *reader);
/// Null for a file that carries no symbols (hex and S-record files); throws for an unknown format.
const sym_fns *find_sym_fns(quv *file);

/// Searches PATH for a local name; throws when the file cannot be opened or is no object file.
quv *symfile_quv_open(std::string_view name);
/// A handle without a format check, or null.
quv *quv_open_maybe_remote(std::string_view name);

objfile *symbol_file_add(std::string_view name, symfile_add_flags add_flags,
                         const section_addr_info *addrs, unsigned flags);
objfile *symbol_file_add_from_quv(quv *file, symfile_add_flags add_flags,
                                  const section_addr_info *addrs, unsigned flags);
objfile *symbol_file_add_with_addrs_or_offsets(quv *file, symfile_add_flags add_flags,
                                               const section_addr_info *addrs,
                                               std::span<const CORE_ADDR> offsets,
                                               bool have_offsets, unsigned flags);
/// Reads a separate debug file of `file` at its owner's addresses.
void symbol_file_add_separate(quv *file, symfile_add_flags add_flags, objfile *owner);
void symbol_file_add_main(std::string_view name, bool from_tty);
void symbol_file_command(std::string_view args, bool from_tty);
void syms_from_objfile(objfile *file, const section_addr_info *addrs,
                       std::span<const CORE_ADDR> offsets, bool have_offsets,
                       symfile_add_flags add_flags);
void new_symfile_objfile(objfile *file, symfile_add_flags add_flags);
/// Forgets everything derived from symbols.
void clear_symtab_users();
void set_initial_language();

/// The name of a debug file that the ".gnu_debuglink" section names and whose CRC matches.
std::optional<std::string> find_separate_debug_file_by_debuglink(objfile *file);
/// The section's contents with its relocations applied, in `buffer` when one is given; empty when
/// the section has no relocations.
std::optional<std::vector<zox_byte>> symfile_relocate_debug_section(quv *file, quv_section *section,
                                                                    std::span<zox_byte> buffer);

/// Re-reads every symbol file whose modification time changed.
void reread_symbols();

enum language deduce_language_from_filename(std::string_view name);
void add_filename_language(std::string_view extension, enum language lang);

extern bool symbol_reloading;
