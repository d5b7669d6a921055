/*
 * Finds the source file, function and line for an address from a file's stabs. The first lookup
 * loads the entries and their strings, relocates the entries, and builds a list of scopes sorted
 * by address; the caller's cache pointer keeps all this for later lookups. Each lookup picks the
 * last scope that starts at or below the address, then scans that scope's stabs for the line. A
 * cursor remembers the line found, so that rising addresses in one scope need no rescan from its
 * start.
 */
#include "quv/core/stab_lines.h"

#include <algorithm>

#include "formats/stab_entry.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/core/byte_access.h"
#include "quv/core/intl.h"
#include "quv/core/reloc.h"

namespace {

/// A function, or a source file that has none.
struct stab_index_entry {
  quv_vma address;
  size_t stab;  ///< The entry that opens the scope.
  // What to add to the string index of each stab in this scope, as each unit numbers its strings
  // from its own start.
  size_t string_base;
  // Null unless the unit opened with a directory entry followed by a file entry.
  const char *directory;
  const char *file;
  const char *function;  ///< Without its type suffix; null for a file.
};

/// Where the last lookup found its line. The next is usually a little further on.
struct stab_cursor {
  // An index into the sorted scopes, while the stab below is an index into the stabs in file
  // order.
  size_t scope;
  quv_vma address;
  size_t stab;
  // The name as the stabs give it, before any directory is joined to it.
  const char *file;
};

}  // namespace

// Scopes and the cursor hold pointers into the strings, so those must not change once the scopes
// are indexed.
struct stab_find_info {
  std::vector<stab_entry> stabs;
  byte_vector strings;
  std::vector<stab_index_entry> scopes;  ///< By address.
  std::optional<stab_cursor> cursor;
  string_set joined_names;

  /// "" when the entry points outside the string section.
  const char *name_of(const stab_entry &stab, size_t string_base) const {
    const char *name = string_at(strings, string_base + stab.string_index);
    return name != nullptr ? name : "";
  }
};

namespace {

// Accepts just a whole, absolute 32-bit word with no shift, the one kind of relocation that
// relocate_stabs can apply by plain addition.
bool is_plain_word(const reloc_howto_struct *howto) {
  return howto != nullptr && howto->rightshift == 0 && howto->size == 2 && howto->bitsize == 32 &&
         !howto->pc_relative && howto->bitpos == 0 && howto->dst_mask == 0xffffffff;
}

bool relocate_stabs(quv *file, quv_section *section, quv_symbol_table symbols,
                    mutable_byte_span contents) {
  const std::optional<quv_reloc_list> relocations = quv_canonicalize_reloc(file, section, symbols);
  if (!relocations) return false;
  for (const arelent *reloc : *relocations) {
    // A relocation with an empty destination mask changes no bits, so it is passed over rather
    // than refused.
    if (reloc->howto != nullptr && reloc->howto->dst_mask == 0) continue;
    quv_byte *word = quv_reloc_data(contents).field(reloc->address, sizeof(uint32_t));
    if (!is_plain_word(reloc->howto) || word == nullptr) {
      _quv_error_handler(_("Unsupported .stab relocation"));
      return quv_fail(quv_error_invalid_operation);
    }
    // The source mask picks out an addend kept in the word itself; with a mask of zero, only the
    // symbol's value and the relocation's addend count.
    const quv_vma stored = quv_get_32(file, word) & reloc->howto->src_mask;
    quv_put_32(file, stored + quv_asymbol_value(*reloc->sym_ptr_ptr) + reloc->addend, word);
  }
  return true;
}

void index_scopes(quv *file, stab_find_info &info) {
  size_t string_base = 0;
  size_t unit_string_size = 0;
  const char *directory = nullptr;
  const char *source = nullptr;
  bool file_lacks_function = false;
  size_t file_stab = 0;
  size_t file_string_base = 0;

  // Gives a file that had no named function a scope of its own. It uses the current directory and
  // source, so it must run before those are reset for the next file.
  const auto close_file = [&] {
    if (!file_lacks_function) return;
    info.scopes.push_back(
        {info.stabs[file_stab].value, file_stab, file_string_base, directory, source, nullptr});
    file_lacks_function = false;
  };

  for (size_t i = 0; i < info.stabs.size(); ++i) {
    const stab_entry &stab = info.stabs[i];
    if (stab.type == N_UNDF) {
      // Keeps string_base within the strings, so the subtraction cannot wrap. A unit whose size
      // would pass the end leaves the base where it was.
      if (unit_string_size > info.strings.size() - string_base) continue;
      // An N_UNDF entry gives the size of its own unit's strings, which moves the base only at the
      // next one: sizes 100 and 40 give bases 0 and 100.
      string_base += std::exchange(unit_string_size, stab.value);
    } else if (stab.type == N_SO) {
      close_file();
      directory = nullptr;
      source = info.name_of(stab, string_base);
      if (*source == '\0') {
        source = nullptr;
        continue;
      }
      file_lacks_function = true;
      file_stab = i;
      file_string_base = string_base;
      // Two N_SO entries in a row are a directory and then a file. The second is consumed here, or
      // it would close the file just opened.
      if (i + 1 < info.stabs.size() && info.stabs[i + 1].type == N_SO) {
        const char *second = info.name_of(info.stabs[i + 1], string_base);
        if (*second == '\0') continue;  // The end of the unit, not a file in this directory.
        directory = std::exchange(source, second);
        ++i;
      }
    } else if (stab.type == N_SOL) {
      source = info.name_of(stab, string_base);
    } else if (stab.type == N_FUN) {
      const std::string_view name = info.name_of(stab, string_base);
      if (name.empty()) continue;
      file_lacks_function = false;
      // The string runs on into the type suffix, so the name is copied to end at the colon:
      // "main:F1" becomes "main".
      const char *function = quv_strdup(file, name.substr(0, name.find(':')));
      info.scopes.push_back({stab.value, i, string_base, directory, source, function});
    }
  }
  close_file();
  // Stable, so that among scopes at one address the last in stab order stays last, which is the
  // one starting_point picks.
  std::ranges::stable_sort(info.scopes, {}, &stab_index_entry::address);
}

/// Leaves `info` without scopes when the file has no stabs.
bool load_stabs(quv *file, quv_symbol_table symbols, stab_find_info &info) {
  quv_section *stabs = quv_get_section_by_name(file, ".stab");
  quv_section *strings = quv_get_section_by_name(file, ".stabstr");
  if (stabs == nullptr || strings == nullptr) {
    stabs = quv_get_section_by_name(file, "$ZOX_SYMBOLS$");
    strings = quv_get_section_by_name(file, "$ZOX_STRINGS$");
  }
  if (stabs == nullptr || strings == nullptr) return true;

  std::optional<byte_vector> entries = quv_malloc_and_get_section(file, stabs);
  std::optional<byte_vector> text = quv_malloc_and_get_section(file, strings);
  if (!entries || !text || !relocate_stabs(file, stabs, symbols, *entries)) return false;
  info.strings = std::move(*text);
  // Ends the last string even if the section does not.
  info.strings.push_back(0);
  for (byte_reader in = quv_reader(file, *entries); in.holds(stab_entry_size);) {
    info.stabs.push_back(read_stab_entry(in));
  }
  index_scopes(file, info);
  return true;
}

/// Where to start scanning for `address`: at the last lookup's line if that is on the way.
std::optional<stab_cursor> starting_point(const stab_find_info &info, quv_vma address) {
  // With scopes at 0x100 and 0x200, address 0x180 gives the second as the first one after, hence
  // the first scope. An address below 0x100 has none.
  const auto after = std::ranges::upper_bound(info.scopes, address, {}, &stab_index_entry::address);
  if (after == info.scopes.begin()) return std::nullopt;
  const size_t scope = after - info.scopes.begin() - 1;
  if (info.cursor && info.cursor->scope == scope && info.cursor->address <= address) {
    return info.cursor;
  }
  // In a file scope opened by a directory and file pair, this first stab is the file's N_SO, which
  // scan_lines has to let pass.
  return stab_cursor{scope, address, info.scopes[scope].stab + 1, info.scopes[scope].file};
}

quv_source_location scan_lines(stab_find_info &info, const stab_cursor &start, quv_vma address) {
  const stab_index_entry &scope = info.scopes[start.scope];
  // Scopes are sorted by address, so the next one need not come later among the stabs.
  size_t end = info.stabs.size();
  if (start.scope + 1 < info.scopes.size() && info.scopes[start.scope + 1].stab > scope.stab) {
    end = info.scopes[start.scope + 1].stab;
  }

  quv_source_location location{.file = start.file, .function = scope.function};
  bool seen_line = false;
  bool seen_function = false;
  for (size_t i = start.stab; i < end; ++i) {
    const stab_entry &stab = info.stabs[i];
    if (stab.type == N_SOL && stab.value <= address) {
      location.file = info.name_of(stab, scope.string_base);
      location.line = 0;
    } else if (stab.type == N_SLINE || stab.type == N_DSLINE || stab.type == N_BSLINE) {
      // Line addresses count from the start of the function: 0x14 in a function at 0x1000 means
      // 0x1014. In a file scope they stand as they are.
      const quv_vma line_address = stab.value + (scope.function != nullptr ? scope.address : 0);
      if (!seen_line || line_address <= address) {
        location.line = stab.desc;
        info.cursor = stab_cursor{start.scope, line_address, i, location.file};
      }
      if (line_address > address) break;
      seen_line = true;
    } else if (stab.type == N_FUN || stab.type == N_SO) {
      // One such entry may come before the first line; a second, or one after a line, begins
      // another scope.
      if (seen_function || seen_line) break;
      seen_function = true;
    }
  }

  if (location.file != nullptr && scope.directory != nullptr && !is_absolute_path(location.file)) {
    // The set keeps the joined name alive after the return and stores repeats once.
    location.file = info.joined_names.insert(concat(scope.directory, location.file)).first->c_str();
  }
  return location;
}

}  // namespace

stab_line_result _quv_stab_section_find_nearest_line(quv *file, quv_symbol_table symbols,
                                                     const quv_section *section, quv_vma offset,
                                                     stab_find_info *&cache) {
  if (cache == nullptr) {
    cache = quv_new<stab_find_info>(file);
    // The cache stays set after a failure, with no scopes, so later calls do not load again.
    if (!load_stabs(file, symbols, *cache)) return {.ok = false, .location = std::nullopt};
  }
  // A stab holds only the low half of a sign-extended address.
  quv_vma address = section->vma + offset;
  // For example, 0xffffffff80001000 becomes 0x80001000, while 0x1234 passes the test and is
  // unchanged.
  if (static_cast<quv_vma>(sign_extend(address, 32)) == address) address &= low_bits_mask(32);

  const std::optional<stab_cursor> start = starting_point(*cache, address);
  if (!start) return {};
  return {.ok = true, .location = scan_lines(*cache, *start, address)};
}
