// The settings that are fixed when an instance is opened.
#pragma once

#include <optional>

#include "pallum/bytes.h"

struct sim_state;

enum class sim_environment { all, user, virtual_machine, operating };

/// Which of the callback's operations serve the simulated program's standard streams.
enum class sim_stdio { console, descriptors };

struct sim_configuration {
  byte_order target_order = byte_order::big;
  sim_environment environment = sim_environment::all;
  sim_stdio stdio = sim_stdio::console;
};

/// The byte order last named by the "endian" option, which also holds for later instances.
std::optional<byte_order> &sim_chosen_byte_order();

/// Completes the configuration from the options and the program.
void sim_config(sim_state &sd);

/// Prints how the simulator was built.
void print_sim_config(sim_state &sd);
