// Instructions decoded once, kept by the host bytes that hold them.
//
// A page of code that the page cache holds gets a page of entries, each at first one that decodes
// the word in memory, keeps the result in its place and issues it. The page cache gives no direct
// write access to bytes that have entries, so every write into them goes through the memory core,
// which reports it here; the entries of the words written go back to decoding. Entries are found
// by host address, so that all the addresses at which aliased memory appears share them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "sim/common/core.h"

namespace mips_sim {

struct decoded_insn;
struct decoded_page;

struct decoded_page_entries {
  decoded_insn *first;
  bool is_new;
};

class decoded_pages final : public sim_core_write_observer {
public:
  decoded_pages();
  ~decoded_pages();

  /// The entries for the 4 KB from `host` on, made on first use.
  decoded_page_entries entries_at(const std::uint8_t *host);
  /// Those entries if they have been made, else null.
  decoded_insn *find(const std::uint8_t *host) const;
  bool overlaps(const std::uint8_t *first, std::size_t size) const;
  /// Whether some bytes have entries in two pages, which aliases at other offsets can bring about.
  bool has_overlapping_pages() const { return has_overlapping_pages_; }

  void bytes_written(const std::uint8_t *first, std::size_t size) override;
  /// The same, for `size` bytes at `offset` in the page whose entries start at `entries`.
  static void bytes_written(decoded_insn *entries, std::size_t offset, std::size_t size);

  /// Only outside the execution of an instruction, which may be one of the entries.
  void clear();

  /// Each page is kept as blocks of this many bytes, which are known to hold decoded instructions
  /// or not.
  static constexpr std::size_t block_size = 16;
  static constexpr std::size_t page_size = 4096;  ///< The page cache's.
  static constexpr std::size_t blocks_in_page = page_size / block_size;
  /// Notes that the word at `offset` in the page whose entries start at `entries` is decoded;
  /// true if no instruction of its block was before.
  static bool note_decoded(decoded_insn *entries, std::size_t offset);
  /// The size of the largest naturally aligned run of that page around `offset` that holds no
  /// decoded instruction, a power of two of at least `block_size`; 0 if the block of `offset`
  /// holds one.
  static std::size_t clear_run(const decoded_insn *entries, std::size_t offset);

private:
  std::map<std::uintptr_t, std::unique_ptr<decoded_page>> pages_;
  bool has_overlapping_pages_ = false;
};

}  // namespace mips_sim
