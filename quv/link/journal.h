// An undo log for a link's symbol table, so that a library can be tried and taken back.
//
// While a journal exists, each lookup saves the entry it finds and those that entry leads to. Code
// that changes an entry which it reached in another way must `note` it first.
#pragma once

#include <unordered_set>
#include <vector>

#include "pallum/function_ref.h"
#include "quv/link/link_hash.h"

class link_hash_journal {
public:
  explicit link_hash_journal(quv_link_hash_table &table);
  link_hash_journal(const link_hash_journal &) = delete;
  ~link_hash_journal() { table_.journal = nullptr; }

  quv_link_hash_entry *lookup(std::string_view name, bool create, bool copy);
  void note(quv_link_hash_entry *entry);

  /// Shows each touched entry to `forget`, then puts the table back as it was, down to the order
  /// in which it is traversed.
  void roll_back(function_ref<void(quv_link_hash_entry *)> forget);

private:
  void remember_chains();
  void restore_chains();
  void unlink(quv_link_hash_entry *entry);

  quv_link_hash_table &table_;
  size_t bucket_count_;
  unsigned entry_count_;
  quv_link_hash_entry *undefs_;
  quv_link_hash_entry *undefs_tail_;
  std::unordered_set<const quv_link_hash_entry *> seen_;
  std::vector<quv_link_hash_entry *> created_;
  std::vector<quv_link_hash_entry *> saved_;
  std::vector<quv_byte> images_;          ///< The former bytes of each saved entry.
  std::vector<quv_hash_entry *> chains_;  ///< Every entry in order, from just before a growth.
  size_t created_before_growth_ = 0;
};
