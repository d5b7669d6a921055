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
  bool overlaps(const std::uint8_t *first, std::size_t size) const;
  void bytes_written(const std::uint8_t *first, std::size_t size) override;
  /// Only outside the execution of an instruction, which may be one of the entries.
  void clear();

private:
  std::map<std::uintptr_t, std::unique_ptr<decoded_page>> pages_;
};

}  // namespace mips_sim
