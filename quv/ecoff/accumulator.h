// The state of an accumulation, shared by its building and its writing.
//
// Each output table is a list of pieces: bytes built in memory, or a stretch of an input file
// that is read only when the section is written. Pieces of one input that touch are joined, so a
// table that an input's files fill in order is copied with one read.
#pragma once

#include <string>
#include <unordered_map>

#include "quv/ecoff/debug.h"

struct ecoff_shuffle {
  quv_size_type size = 0;
  quv *input = nullptr;  ///< for a piece of a file, the file
  file_ptr offset = 0;
  byte_vector memory;  ///< for a piece of memory, its bytes
};

class ecoff_shuffle_list {
public:
  void add_memory(byte_vector bytes);
  /// Answers the size of the piece it ends up in.
  quv_size_type add_file(quv *input, file_ptr offset, quv_size_type size);

  const std::vector<ecoff_shuffle> &pieces() const { return pieces_; }
  quv_size_type size() const { return size_; }

private:
  std::vector<ecoff_shuffle> pieces_;
  quv_size_type size_ = 0;
};

struct ecoff_accumulator {
  bool relocatable = false;

  /// Header-file descriptors that may stand for copies of themselves, by name and counts.
  std::unordered_map<std::string, int64_t> fdr_hash;
  /// The local strings of a final link, which are stored once, by their offsets; and the strings
  /// in the order they received them.
  std::unordered_map<std::string, int64_t> str_hash;
  std::vector<const std::string *> strings;

  ecoff_shuffle_list line, pdr, sym, opt, aux, ss, fdr, rfd;
  quv_size_type largest_file_shuffle = 0;

  void add_file_piece(ecoff_shuffle_list &list, quv *input, file_ptr offset, quv_size_type size) {
    largest_file_shuffle = std::max(largest_file_shuffle, list.add_file(input, offset, size));
  }
};

/// Copies the pieces of a list into `out`, reading the pieces of files.
bool ecoff_copy_pieces(const ecoff_shuffle_list &list, mutable_byte_span out);
