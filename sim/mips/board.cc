/*
 * Lays out the simulated memory by issuing the simulator's own memory commands, after the options
 * have added theirs. `lay_out_memory` picks the layout by board name. The default one yields to
 * memory already present at the start of a kernel segment, which `main_memory_size` detects.
 */
#include "sim/mips/board.h"

#include <algorithm>

#include "sim/common/state.h"
#include "sim/mips/options.h"

namespace mips_sim {
namespace {

// The cached and the uncached kernel segment show the same memory.
constexpr std::uint64_t kseg0_base = 0x80000000;
constexpr std::uint64_t kseg1_base = 0xa0000000;
constexpr std::uint64_t kseg_size = 0x20000000;

constexpr std::uint64_t default_memory_size = 8 << 20;

/// Of the regions that start at one of the addresses, the first of the lowest level.
const sim_memopt *find_region(const sim_state &sd, std::initializer_list<std::uint64_t> addresses) {
  const sim_memopt *match = nullptr;
  for (const sim_memopt &region : sd.memory.regions) {
    const auto is_start = [&](std::uint64_t address) { return region.starts_at(address); };
    // The strict comparison keeps the earlier region when levels are equal.
    if (std::ranges::any_of(addresses, is_start) && (!match || region.level < match->level))
      match = &region;
  }
  return match;
}

std::uint32_t usable_size(const sim_memopt &region) {
  // A segment shows at most 0x20000000 bytes, so a larger region counts as that, which also fits
  // 32 bits.
  return static_cast<std::uint32_t>(std::min(region.storage_size(), kseg_size));
}

/// Memory that the options put at address 0 only gives the size of the main memory.
void lay_out_default_board(sim_state &sd) {
  sim_do_command(&sd, " memory region 0x7fff8000,0x8000");
  if (main_memory_size(sd)) return;

  std::uint64_t size = default_memory_size;
  if (const sim_memopt *region = find_region(sd, {0})) {
    // The size is taken first, because the command below deletes the region that `region` points
    // to.
    size = usable_size(*region);
    sim_do_commandf(sd, "memory delete %d:0x%lx@%d", region->space, region->base, region->level);
  }
  // By default the storage is 0x800000 bytes, repeated through the whole 0x20000000 of both
  // segments.
  sim_do_commandf(sd, "memory alias 0x%lx@1,0x%lx%%0x%lx,0x%lx", kseg1_base, kseg_size, size,
                  kseg0_base);
}

void lay_out_bsp_board(sim_state &sd) {
  constexpr std::uint64_t piece_size = 4 << 20;
  constexpr std::uint64_t rom_base = 0x9fc00000;
  constexpr std::uint64_t high_ram_base = 0x88000000;
  constexpr std::uint64_t high_ram_end = 0x8a000000;
  const auto add_piece = [&](std::uint64_t base) {
    // Each call makes separate storage seen at two addresses: the piece at 0x9fc00000 also appears
    // at 0xbfc00000.
    sim_do_commandf(sd, "memory alias 0x%lx@1,0x%lx,0x%lx", base, piece_size, base + kseg_size);
  };

  sd.config.environment = sim_environment::operating;
  add_piece(rom_base);
  add_piece(kseg0_base);
  // Eight pieces of 4 MB, 32 MB in all.
  for (std::uint64_t base = high_ram_base; base < high_ram_end; base += piece_size) add_piece(base);
}

}  // namespace

void lay_out_memory(sim_state &sd) {
  // A board name other than `bsp` adds nothing, leaving just the memory from the options.
  if (!settings().board) {
    lay_out_default_board(sd);
  } else if (settings().board == "bsp") {
    lay_out_bsp_board(sd);
  }
}

std::optional<std::uint32_t> main_memory_size(const sim_state &sd) {
  const sim_memopt *region = find_region(sd, {kseg0_base, kseg1_base});
  return region ? std::optional(usable_size(*region)) : std::nullopt;
}

}  // namespace mips_sim
