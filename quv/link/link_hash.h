// The global symbols of a link.
//
// An entry has one group of fields for each kind, sharing their words, of which only the group of
// its present `type` means anything. Formats extend the entry and the table by deriving from them.
#pragma once

#include "quv/core/hash.h"
#include "quv/core/section.h"
#include "quv/link/general_way.h"
#include "quv/link/link_info.h"

class link_hash_journal;

struct quv_link_hash_entry : quv_hash_entry {
  quv_link_hash_type type = quv_link_hash_new;
  /// Of a common symbol, the log2 of its storage's alignment. It sits beside the type, where the
  /// entry has room, rather than in its kind's group.
  unsigned common_alignment_power = 0;

  /// The next entry of the undefined list. A defined symbol that is not on the list points at
  /// itself once it has been referenced.
  quv_link_hash_entry *next_undef = nullptr;

  // A kind's group is read only while the entry is of that kind: a change of type takes its words
  // for the new kind's fields. A fresh entry's words are all zero.
  union {
    struct {
      quv *owner;  ///< The first file to refer to it; null when the linker itself did.
      quv *weak_owner;
    } undef;

    struct {
      quv_section *section;
      quv_vma value;  ///< Relative to `section`.
    } def;

    struct {
      quv_link_hash_entry *link;
      const char *warning;  ///< Null once it has been given.
    } ind;

    struct {
      quv_size_type size;
      quv_section *section;  ///< Where its storage will be allocated.
    } common = {0, nullptr};
  };

  // These three hold of the weak forms too.
  bool is_defined() const { return type == quv_link_hash_defined || type == quv_link_hash_defweak; }
  bool is_undefined() const {
    return type == quv_link_hash_undefined || type == quv_link_hash_undefweak;
  }
  bool is_link() const { return type == quv_link_hash_indirect || type == quv_link_hash_warning; }

  /// The final address of a defined symbol whose section has been placed.
  quv_vma address() const { return quv_output_address(def.section) + def.value; }

  void define(quv_section *section, quv_vma value) {
    type = quv_link_hash_defined;
    def = {section, value};
  }
  void make_undefined(quv *owner) {
    type = quv_link_hash_undefined;
    undef.owner = owner;
  }
  void make_indirect(quv_link_hash_entry *target) {
    type = quv_link_hash_indirect;
    ind = {target, nullptr};
  }
};

/// The entry at the end of a chain of aliases and warnings.
template <class Entry>
Entry *quv_link_follow(Entry *entry) {
  while (entry->is_link()) entry = static_cast<Entry *>(entry->ind.link);
  return entry;
}

/// The real entry behind a warning, or else the entry itself.
template <class Entry>
Entry *quv_link_skip_warning(Entry *entry) {
  return entry->type == quv_link_hash_warning ? static_cast<Entry *>(entry->ind.link) : entry;
}

/// Whether following `entry` passes through `other`.
bool quv_link_leads_to(const quv_link_hash_entry *entry, const quv_link_hash_entry *other);

/// The file that defines the symbol or first referred to it, or null.
quv *hash_entry_quv(const quv_link_hash_entry *entry);

enum quv_link_hash_table_type { quv_link_generic_hash_table, quv_link_elf_hash_table };

struct quv_link_hash_table : quv_hash_table {
  quv_link_hash_entry *new_entry() override = 0;

  /// The size of the records that `new_entry` makes, which must be trivially copyable.
  virtual size_t entry_size() const = 0;

  /// Whether the entry is on the undefined list, or has been marked as referenced.
  bool is_referenced(const quv_link_hash_entry *entry) const {
    return entry->next_undef != nullptr || entry == undefs_tail;
  }

  /// The symbols that were undefined or common when first seen. Defining one does not remove it.
  quv_link_hash_entry *undefs = nullptr;
  quv_link_hash_entry *undefs_tail = nullptr;
  quv_link_hash_table_type type = quv_link_generic_hash_table;
  link_hash_journal *journal = nullptr;  ///< Set while changes may have to be taken back.
  /// Whether symbols are settled only the general way (quv/link/general_way.h).
  bool takes_general_way = quv_link_takes_general_way();
};

/// `create` and `copy` are as for any hash table; `follow` passes aliases and warnings.
quv_link_hash_entry *quv_link_hash_lookup(quv_link_hash_table *table, std::string_view name,
                                          bool create, bool copy, bool follow);

/// The lookup for references: a wrapped NAME means "__wrap_NAME", and "__real_NAME" means NAME.
quv_link_hash_entry *quv_wrapped_link_hash_lookup(const quv *file, quv_link_info &info,
                                                  std::string_view name, bool create, bool copy,
                                                  bool follow);

/// Calls `visit(Entry *)` until it answers false, and answers whether the walk reached the end.
/// A symbol that carries a warning is met as its warning entry.
template <class Entry = quv_link_hash_entry, class Visitor>
bool quv_link_hash_traverse(quv_link_hash_table *table, Visitor &&visit) {
  return table->traverse<Entry>(visit);
}

void quv_link_add_undef(quv_link_hash_table *table, quv_link_hash_entry *entry);

/// Takes the entries that are now new or weak undefined off the undefined list.
void quv_link_repair_undef_list(quv_link_hash_table *table);
