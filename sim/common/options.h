// Option tables. Every setting of the simulator is a row of one.
//
// The same rows serve three purposes: "--memory-region=ARG" when an instance is opened, the command
// "memory region ARG" later on, and the help. Of two rows with one name, that of the table added
// last is used and the other hidden.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/text.h"
#include "sim/sim.h"

struct sim_cpu_base;

/// One use of an option.
struct sim_option_call {
  sim_state &sd;
  sim_cpu_base *cpu;  ///< The processor that was named, or null.
  std::string_view name;
  int code;
  const char *arg;  ///< Null when none was given.
  bool is_command;
};

enum class sim_argument { none, required, optional };

struct sim_option {
  const char *name;
  char short_name = 0;
  sim_argument argument = sim_argument::none;
  const char *argument_name = nullptr;
  const char *help = nullptr;       ///< Null for an alias, which is listed with the row before it.
  const char *help_name = nullptr;  ///< Shown in place of the name; empty hides the row.
  /// Prints its own message when it fails.
  SIM_RC (*handler)(const sim_option_call &) = nullptr;
  int code = 0;  ///< For a handler that serves several rows.
};

/// Tables that outlive the chain, the one added last first.
using sim_option_chain = std::vector<std::span<const sim_option>>;

void sim_add_option_table(sim_option_chain &chain, std::span<const sim_option> table);
void sim_remove_option_table(sim_option_chain &chain, std::span<const sim_option> table);

/// Applies the options in `argv`, whose first word is skipped, up to the first other word.
SIM_RC sim_parse_args(sim_state &sd, std::span<const std::string> argv);

/// Runs a command. It fails only when it names no option, whatever the handler answers.
SIM_RC sim_args_command(sim_state &sd, std::string_view command);
PRINTF_LIKE(2, 3) void sim_do_commandf(sim_state &sd, const char *format, ...);

void sim_print_help(sim_state &sd, bool is_command);

/// Adds the options that belong to no other module.
void standard_install(sim_state &sd);

// For handlers.

/// Prints a message on the error stream and answers `SIM_RC_FAIL`.
PRINTF_LIKE(2, 3) SIM_RC sim_option_error(const sim_option_call &call, const char *format, ...);

/// The value of an optional "on|off" argument; nothing, after a message, for any other word.
std::optional<bool> sim_option_switch(const sim_option_call &call);

/// Removes and answers a leading number in the base that its prefix gives; 0 when there is none.
std::uint64_t sim_consume_number(std::string_view &text);
