// The format-independent linker.
//
// It links the image formats and the machine-less ELF vectors by itself, through the vector slots
// declared in quv/core/generic.h. The ELF linker shares its rules for resolving one symbol.
#pragma once

#include "quv/core/symbol.h"
#include "quv/link/link_hash.h"

struct quv_generic_link_hash_entry : quv_link_hash_entry {
  bool written = false;
  quv_symbol *sym = nullptr;  ///< The symbol to write for it.
};

/// Reads the file's symbols into `outsymbols`, unless they are there.
bool quv_generic_link_read_symbols(quv *input);

/// Like `_quv_generic_link_add_symbols`, also reporting constructors that are known by name.
bool _quv_generic_link_add_symbols_collect(quv *input, quv_link_info &info);

/// Enters one definition or reference. `string` is the target of an alias or the text of a warning;
/// `copy` says that it and the name are temporary; with `collect`, a name like "_GLOBAL_.I.x" is
/// reported as a constructor. An entry at `*entry` saves the lookup, and the entry is stored there.
bool _quv_generic_link_add_one_symbol(quv_link_info &info, quv *input, const char *name,
                                      flagword flags, quv_section *section, quv_vma value,
                                      const char *string, bool copy, bool collect,
                                      quv_link_hash_entry **entry);

/// The same for a strong reference, or a strong definition outside the common and indirect
/// sections, whose entry has been looked up, in a link that traces no names.
bool _quv_generic_link_add_plain_symbol(quv_link_info &info, quv *input, quv_section *section,
                                        quv_vma value, bool collect, quv_link_hash_entry *entry);

/// `_quv_generic_link_add_plain_symbol`, with the meetings that nearly every symbol of a plain
/// input has taken in line: a reference to what is new, undefined or defined, and a definition of
/// what is new or undefined by a name that cannot be a constructor's. The rest are left to it.
inline bool quv_generic_link_add_plain_symbol_inline(quv_link_info &info, quv *input,
                                                     quv_section *section, quv_vma value,
                                                     bool collect, quv_link_hash_entry *entry) {
  if (!info.hash->takes_general_way) {
    const bool reference = quv_is_und_section(section);
    switch (entry->type) {
    case quv_link_hash_new:
      if (reference) {
        entry->make_undefined(input);
        quv_link_add_undef(info.hash, entry);
        return true;
      }
      [[fallthrough]];
    case quv_link_hash_undefined:
      if (reference) return true;
      // Only a name that begins with '_' can be a constructor's.
      if (collect && entry->string[0] == '_') break;
      entry->define(section, value);
      return true;
    case quv_link_hash_defined:
      if (!reference) break;
      if (!info.hash->is_referenced(entry)) entry->next_undef = entry;
      return true;
    default: break;
    }
  }
  return _quv_generic_link_add_plain_symbol(info, input, section, value, collect, entry);
}

/// Turns an entry into a common symbol of that size, allocated in `input`.
void quv_link_make_common(quv_link_hash_entry *entry, quv *input, quv_section *section,
                          quv_size_type size);

/// Whether the symbol takes part in resolution, as local ones do not.
bool quv_link_is_external(const quv_symbol *symbol);

/// The entry that an external input symbol stands for, or null.
quv_link_hash_entry *quv_link_entry_of_symbol(quv *output, quv_link_info &info,
                                              const quv_symbol *symbol);

/// Gives a symbol the section and value that its entry has come to.
void set_symbol_from_hash(quv_symbol *symbol, const quv_link_hash_entry *entry);

/// Succeeds for an archive with no index only if it has no members either.
bool quv_link_accept_unindexed_archive(quv *archive);

/// Moves the symbols of output sections that were removed to a neighbour, keeping their addresses.
void _quv_fix_excluded_sec_syms(quv *output, quv_link_info &info);
