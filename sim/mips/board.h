// The memory of the simulated board.
#pragma once

#include <cstdint>
#include <optional>

struct sim_state;

namespace mips_sim {

/// Adds the memory of the chosen board to what the options have added.
void lay_out_memory(sim_state &sd);

/// The size of the memory at the start of the kernel segments, if there is any.
std::optional<std::uint32_t> main_memory_size(const sim_state &sd);

}  // namespace mips_sim
