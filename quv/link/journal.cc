/*
 * Saves the bytes of entries before they change and remembers which entries are created, so that
 * `roll_back` can undo both. Constructing the journal attaches it to the table, whose lookups then
 * pass through it. Growth reorders the buckets, so the chains are recorded just before the first
 * one.
 */
#include "quv/link/journal.h"

#include <cstring>
#include <ranges>

link_hash_journal::link_hash_journal(quv_link_hash_table &table)
    : table_(table), bucket_count_(table.table.size()), entry_count_(table.count),
      undefs_(table.undefs), undefs_tail_(table.undefs_tail) {
  table.journal = this;
  // Appending to the undefined list writes to its tail without looking it up.
  note(undefs_tail_);
}

quv_link_hash_entry *link_hash_journal::lookup(std::string_view name, bool create, bool copy) {
  auto *entry = static_cast<quv_link_hash_entry *>(table_.lookup(name));
  if (entry != nullptr || !create) {
    note(entry);
    return entry;
  }
  // Only the first growth matters, as the rollback returns to the original bucket count.
  if (chains_.empty() && table_.is_full()) remember_chains();
  entry = static_cast<quv_link_hash_entry *>(table_.lookup(name, true, copy));
  seen_.insert(entry);
  created_.push_back(entry);
  return entry;
}

void link_hash_journal::note(quv_link_hash_entry *entry) {
  for (; entry != nullptr; entry = entry->is_link() ? entry->ind.link : nullptr) {
    // The first image is the one to keep; the walk still goes on, since the link may have changed.
    if (!seen_.insert(entry).second) continue;
    const auto *bytes = reinterpret_cast<const quv_byte *>(entry);
    images_.insert(images_.end(), bytes, bytes + table_.entry_size());
    saved_.push_back(entry);
  }
}

void link_hash_journal::roll_back(function_ref<void(quv_link_hash_entry *)> forget) {
  for (quv_link_hash_entry *entry : created_) forget(entry);
  const quv_byte *image = images_.data();
  for (quv_link_hash_entry *entry : saved_) {
    forget(entry);
    // The image holds an old chain link; chains are put right separately below.
    quv_hash_entry *neighbour = entry->next;
    std::memcpy(static_cast<void *>(entry), image, table_.entry_size());
    entry->next = neighbour;
    image += table_.entry_size();
  }
  if (!chains_.empty()) restore_chains();
  for (quv_link_hash_entry *entry : std::views::reverse(created_)) unlink(entry);
  table_.count = entry_count_;
  table_.reindex();
  table_.undefs = undefs_;
  table_.undefs_tail = undefs_tail_;
}

void link_hash_journal::remember_chains() {
  created_before_growth_ = created_.size();
  for (quv_hash_entry *entry : table_.table) {
    for (; entry != nullptr; entry = entry->next) chains_.push_back(entry);
  }
}

void link_hash_journal::restore_chains() {
  table_.table.assign(bucket_count_, nullptr);
  for (quv_hash_entry *entry : std::views::reverse(chains_)) {
    entry->next = std::exchange(table_.table[entry->hash % bucket_count_], entry);
  }
  // Later entries are not in the restored chains and must not be unlinked.
  created_.resize(created_before_growth_);
}

/// New entries go to the front of their buckets, so the newest is always a first one.
void link_hash_journal::unlink(quv_link_hash_entry *entry) {
  table_.table[entry->hash % bucket_count_] = entry->next;
}
