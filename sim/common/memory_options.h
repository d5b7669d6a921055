// The memory options: the only way that simulated memory comes into being.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pallum/files.h"
#include "sim/common/core.h"

struct sim_memory_unmapper {
  std::size_t length = 0;
  void operator()(std::uint8_t *block) const;
};

/// A region of memory, and the further places at which its bytes show.
struct sim_memopt : sim_core_place {
  std::uint64_t nr_bytes = 0;
  std::uint32_t modulo = 0;  ///< The length after which the contents repeat; 0 for none.
  std::vector<sim_core_place> aliases;
  std::unique_ptr<std::uint8_t, sim_memory_unmapper> block;

  /// The number of distinct bytes.
  std::uint64_t storage_size() const { return modulo ? modulo : nr_bytes; }

  /// Whether the region or one of its aliases starts at `address`.
  bool starts_at(std::uint64_t address) const;
};

struct sim_memory_options {
  std::vector<sim_memopt> regions;   ///< In the order added.
  std::optional<std::uint8_t> fill;  ///< For the regions still to be added.
  unique_fd map_file;                ///< What the next region will be a mapping of.
};

void sim_memopt_install(sim_state &sd);
