// The string table behind section names and .dynstr.
//
// It works in two phases. While collecting, each distinct string has an index and a reference
// count. Finalising drops the strings that nobody refers to, stores each string that is the tail of
// another inside that one, and gives every index its offset. Index 0 is the empty string.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "pallum/objalloc.h"
#include "quv/core/types.h"

class elf_strtab_hash {
public:
  /// Stands for no string; `addref` and `delref` ignore it.
  static constexpr quv_size_type no_index = ~quv_size_type{0};

  /// Copies the string unless it is present, takes a reference to it and answers its index.
  quv_size_type add(std::string_view text);
  void addref(quv_size_type index);
  void delref(quv_size_type index);
  void clear_all_refs();
  unsigned refcount(quv_size_type index) const { return entries_[index].refcount; }

  /// The section's size in bytes once finalised; before that, the number of indexes.
  quv_size_type size() const { return bytes_.empty() ? entries_.size() : bytes_.size(); }

  void finalize();

  /// The offset of a string that was referenced when the table was finalised.
  quv_size_type offset(quv_size_type index) const;

  /// Writes the finalised section at the handle's position.
  bool emit(quv *file) const;

private:
  struct entry {
    std::string_view text = {};
    unsigned refcount = 0;
    quv_size_type keeper = 0;  ///< The index of the string that ends in this one, or 0.
    quv_size_type offset = 0;
  };

  void find_keepers();

  objalloc memory_;
  std::vector<entry> entries_ = {entry{}};
  std::unordered_map<std::string_view, quv_size_type> indexes_;
  std::vector<quv_byte> bytes_;
};
