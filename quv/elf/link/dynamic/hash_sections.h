// The two hash tables by which a loader finds dynamic symbols.
#pragma once

#include "quv/elf/link/hash_table.h"

struct elf_bucket_search {
  bool optimize;
  bool bloom_form;      ///< For .gnu.hash.
  size_t symbol_count;  ///< Of the whole dynamic symbol table.
  unsigned entry_size;
};

/// The number of buckets for a table of these hash values.
size_t compute_bucket_count(std::span<const uint32_t> hashes, const elf_bucket_search &search);

/// Sizes .hash and writes its header. The final link chains each symbol in as it writes it.
void elf_size_hash_section(quv *output, quv_link_info &info, quv_section *section);

/// Fills .gnu.hash, and renumbers the hashed symbols so that each bucket's lie together at the end.
void elf_build_bloom_hash_section(quv *output, quv_link_info &info, quv_section *section);
