// The processor model's own options.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sim/common/options.h"

namespace mips_sim {

/// Where the ROM monitors are; 0 leaves one out. The last two are tables that point into the first.
struct monitor_bases {
  std::uint32_t idt = 0xbfc00000;
  std::uint32_t pmon = 0xbfc00500;
  std::uint32_t lsipmon = 0xbfc00200;
};

/// These only matter when an instance is opened. They outlive it, so that a command can set them
/// for the next.
struct model_settings {
  std::string tracefile = "trace.din";
  std::optional<std::string> board;
  bool display_mem_info = false;
  monitor_bases monitors;
};

model_settings &settings();

std::span<const sim_option> mips_options();

}  // namespace mips_sim
