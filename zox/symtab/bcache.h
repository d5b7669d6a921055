// A byte cache: stores each distinct byte string once and hands out the shared copy, which callers
// then compare by pointer. Partial symbols, macro texts and file names of an objfile go through
// one each. It keeps the statistics that "maintenance print statistics" shows.

#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pallum/objalloc.h"

struct bstring;

/// A chain of stored strings, with a bit for each half hash (modulo 64) found along it: a string
/// whose bit is clear is in no entry of the chain, and is added without walking it.
struct bcache_bucket {
  bstring *chain = nullptr;
  uint64_t half_hashes = 0;
};

struct bcache {
  bcache() = default;
  bcache(const bcache &) = delete;

  objalloc cache;
  std::vector<bcache_bucket> bucket;
  long unique_count = 0;
  long total_count = 0;
  long unique_size = 0;
  long total_size = 0;
  long structure_size = 0;
  long expand_count = 0;
  long expand_hash_count = 0;
  long half_hash_miss_count = 0;
};

struct bcache_result {
  const void *copy;
  bool added;
};
bcache_result bcache_full(std::span<const std::byte> bytes, struct bcache &cache);
/// A NUL-terminated copy of `text`, shared.
const char *bcache_string(std::string_view text, struct bcache &cache);
/// The hash that chooses an entry's chain.
uint64_t bcache_hash(std::span<const std::byte> bytes);
long bcache_memory_used(const struct bcache &cache);
void print_bcache_statistics(const struct bcache &cache, const char *type);
