/*
 * Looks up the symbols of a link and keeps its list of undefined ones. Wrapped and plain lookups
 * both end in `quv_link_hash_lookup`, which goes through the journal while one is attached, so
 * that an entry is saved before its caller changes it. The list runs through `next_undef`, and its
 * last entry is known only by `undefs_tail`.
 */
#include "quv/link/link_hash.h"

#include "pallum/text.h"
#include "quv/core/target.h"
#include "quv/link/journal.h"

bool quv_link_leads_to(const quv_link_hash_entry *entry, const quv_link_hash_entry *other) {
  while (entry != other && entry->is_link()) entry = entry->ind.link;
  return entry == other;
}

quv *hash_entry_quv(const quv_link_hash_entry *entry) {
  entry = quv_link_skip_warning(entry);
  if (entry->is_undefined()) return entry->undef.owner;
  if (entry->is_defined()) return entry->def.section->owner;
  return entry->type == quv_link_hash_common ? entry->common.section->owner : nullptr;
}

quv_link_hash_entry *quv_link_hash_lookup(quv_link_hash_table *table, std::string_view name,
                                          bool create, bool copy, bool follow) {
  auto *entry = table->journal != nullptr
                    ? table->journal->lookup(name, create, copy)
                    : static_cast<quv_link_hash_entry *>(table->lookup(name, create, copy));
  return follow && entry != nullptr ? quv_link_follow(entry) : entry;
}

quv_link_hash_entry *quv_wrapped_link_hash_lookup(const quv *file, quv_link_info &info,
                                                  std::string_view name, bool create, bool copy,
                                                  bool follow) {
  if (info.wrap_hash != nullptr) {
    // A leading character is set aside and put back in front: with '_' as lead and `malloc`
    // wrapped, `_malloc` becomes `___wrap_malloc`.
    const bool has_lead =
        name.starts_with(file->xvec->symbol_leading_char) || name.starts_with(info.wrap_char);
    const std::string_view lead = name.substr(0, has_lead ? 1 : 0);
    std::string_view rest = name.substr(lead.size());
    if (info.wrap_hash->lookup(rest) != nullptr) {
      // The joined name is temporary, so the table must copy it whatever the caller asked.
      return quv_link_hash_lookup(info.hash, concat(lead, "__wrap_", rest), create, true, follow);
    }
    if (consume(rest, "__real_") && info.wrap_hash->lookup(rest) != nullptr) {
      return quv_link_hash_lookup(info.hash, concat(lead, rest), create, true, follow);
    }
  }
  return quv_link_hash_lookup(info.hash, name, create, copy, follow);
}

void quv_link_add_undef(quv_link_hash_table *table, quv_link_hash_entry *entry) {
  // Drops the mark of a referenced definition, which would otherwise pass for list membership.
  if (entry->next_undef == entry) entry->next_undef = nullptr;
  if (table->is_referenced(entry)) return;
  (table->undefs_tail != nullptr ? table->undefs_tail->next_undef : table->undefs) = entry;
  table->undefs_tail = entry;
}

// Rebuilds the tail as the last entry kept, or null if none is. Clearing a removed entry's link
// lets it be added again.
void quv_link_repair_undef_list(quv_link_hash_table *table) {
  table->undefs_tail = nullptr;
  for (quv_link_hash_entry **link = &table->undefs; *link != nullptr;) {
    quv_link_hash_entry *entry = *link;
    if (entry->type == quv_link_hash_new || entry->type == quv_link_hash_undefweak) {
      *link = std::exchange(entry->next_undef, nullptr);
    } else {
      table->undefs_tail = entry;
      link = &entry->next_undef;
    }
  }
}
