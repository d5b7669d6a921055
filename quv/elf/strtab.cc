#include "quv/elf/strtab.h"

#include <algorithm>

#include "quv/core/error.h"
#include "quv/core/io.h"

namespace {

/// Orders by reversed text, which puts each string right before those that end with it.
bool tail_precedes(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  const char *a_end = a.data() + a.size();
  const char *b_end = b.data() + b.size();
  for (size_t back = 1; back <= common; ++back) {
    const auto x = static_cast<unsigned char>(*(a_end - back));
    const auto y = static_cast<unsigned char>(*(b_end - back));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

quv_size_type elf_strtab_hash::add(std::string_view text) {
  if (text.empty()) return 0;
  quv_assert(bytes_.empty());
  auto found = indexes_.find(text);
  if (found == indexes_.end()) {
    entries_.push_back({.text = memory_.copy_view(text)});
    found = indexes_.emplace(entries_.back().text, entries_.size() - 1).first;
  }
  ++entries_[found->second].refcount;
  return found->second;
}

void elf_strtab_hash::addref(quv_size_type index) {
  if (index == 0 || index == no_index) return;
  if (!bytes_.empty() || index >= entries_.size()) return quv_assertion_failed();
  ++entries_[index].refcount;
}

void elf_strtab_hash::delref(quv_size_type index) {
  if (index == 0 || index == no_index) return;
  if (!bytes_.empty() || index >= entries_.size() || entries_[index].refcount == 0) {
    return quv_assertion_failed();
  }
  --entries_[index].refcount;
}

void elf_strtab_hash::clear_all_refs() {
  for (entry &string : entries_) string.refcount = 0;
}

void elf_strtab_hash::find_keepers() {
  std::vector<entry *> referenced;
  for (entry &string : entries_) {
    if (string.refcount != 0) referenced.push_back(&string);
  }
  std::ranges::sort(referenced, [](entry *a, entry *b) { return tail_precedes(b->text, a->text); });

  const entry *keeper = nullptr;
  for (entry *string : referenced) {
    const bool is_tail = keeper != nullptr && keeper->text.ends_with(string->text);
    string->keeper = is_tail ? keeper - entries_.data() : 0;
    if (!is_tail) keeper = string;
  }
}

void elf_strtab_hash::finalize() {
  find_keepers();
  bytes_.assign(1, 0);
  for (entry &string : entries_) {
    if (string.refcount == 0 || string.keeper != 0) continue;
    string.offset = bytes_.size();
    bytes_.insert(bytes_.end(), string.text.begin(), string.text.end());
    bytes_.push_back(0);
  }
  for (entry &string : entries_) {
    if (string.refcount == 0 || string.keeper == 0) continue;
    const entry &keeper = entries_[string.keeper];
    string.offset = keeper.offset + keeper.text.size() - string.text.size();
  }
}

quv_size_type elf_strtab_hash::offset(quv_size_type index) const {
  if (index == 0) return 0;
  if (bytes_.empty() || index >= entries_.size() || entries_[index].refcount == 0) {
    quv_assertion_failed();
    return 0;
  }
  return entries_[index].offset;
}

bool elf_strtab_hash::emit(quv *file) const { return quv_write(file, bytes_); }
