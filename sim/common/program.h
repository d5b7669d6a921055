// The simulated program's object file: finding out what it holds, and loading it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quv/core/handle.h"
#include "sim/sim.h"

/// An analysed file. Everything here points into the handle and goes with it.
struct sim_program_file {
  quv_ptr file;
  std::optional<quv_symbol_table> symbols;  ///< Read when line tracing first needs them.
  quv_section *text_section = nullptr;
  std::uint64_t text_start = 0;
  std::uint64_t text_end = 0;
};

struct sim_program : sim_program_file {
  const quv_arch_info *architecture = nullptr;
  std::optional<std::string> target;  ///< The object-file format to expect.
  bool load_at_lma = false;
  std::vector<std::string> argv;  ///< What followed the options of a standalone simulator.
};

/// Opens the file `name`, or that of `program` when it is not null, as the instance's program.
/// With neither there is nothing to do.
SIM_RC sim_analyze_program(sim_state &sd, const char *name, quv *program);
