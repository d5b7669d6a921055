/*
 * Turns the model's options into settings. The table of rows ties each name to a handler, and all
 * but one of the handlers store into the single object that settings() returns, from which
 * install_monitor() later takes the monitor addresses. The exception is the dinero-trace switch,
 * which acts at once on the processor of the instance in the call. A handler that rejects its
 * argument prints a message and returns SIM_RC_FAIL, leaving the settings as they were.
 */
#include "sim/mips/options.h"

#include "sim/mips/cpu.h"

namespace mips_sim {
namespace {

SIM_RC set_dinero_trace(const sim_option_call &call) {
  const std::string_view word = call.arg ? call.arg : "on";
  const bool on = word == "yes" || word == "on";
  // A missing argument counts as "on" and never gets into this branch, so `call.arg` is not null
  // when it is printed.
  if (!on && word != "no" && word != "off") {
    std::fprintf(stderr, "Unrecognized dinero-trace option `%s'\n", call.arg);
    return SIM_RC_FAIL;
  }
  cpu_of(call.sd).dinero_tracing = on;
  return SIM_RC_OK;
}

SIM_RC set_dinero_file(const sim_option_call &call) {
  // The argument is used without a null check, which relies on the row marking it as required.
  settings().tracefile = call.arg;
  sim_io_printf(call.sd, "Placing trace information into file \"%s\"\n", call.arg);
  return SIM_RC_OK;
}

/// The bases when only the monitor with the table `base` is present, at `address` if that is given.
monitor_bases only_monitor(std::uint32_t monitor_bases::*base,
                           std::optional<std::uint32_t> address) {
  constexpr monitor_bases defaults;
  monitor_bases chosen{0, 0, 0};
  chosen.*base = address.value_or(defaults.*base);
  // Keeps the default distance between the table and the entry points. With pmon at 0xbfc10500,
  // the distance of 0x500 puts idt at 0xbfc10000; for idt itself the distance is 0.
  chosen.idt = chosen.*base - (defaults.*base - defaults.idt);
  return chosen;
}

/// NAME[@ADDRESS]
SIM_RC set_firmware(const sim_option_call &call) {
  const std::string_view text = call.arg;
  std::optional<std::uint32_t> address;
  if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
    std::string_view number = text.substr(at + 1);
    address = low32(sim_consume_number(number));
    // Characters left over after the number make the whole address invalid.
    if (!number.empty()) {
      sim_io_printf(call.sd,
                    "Invalid address given to the`sim firmware NAME@ADDRESS' command: %s\n",
                    call.arg + at + 1);
      return SIM_RC_FAIL;
    }
  }

  monitor_bases &monitors = settings().monitors;
  // Only the start of the text is compared, because an "@ADDRESS" may follow the name. The order
  // of the tests does not matter, as no name is the beginning of another.
  if (text.starts_with("idt")) {
    monitors = only_monitor(&monitor_bases::idt, address);
  } else if (text.starts_with("pmon")) {
    monitors = only_monitor(&monitor_bases::pmon, address);
  } else if (text.starts_with("lsipmon")) {
    monitors = only_monitor(&monitor_bases::lsipmon, address);
  } else if (!text.starts_with("none")) {
    sim_io_printf(call.sd,
                  "Unrecognized name given to the `sim firmware NAME' command: %s\n"
                  "Recognized firmware names are: `idt', `pmon', `lsipmon', and `none'.\n",
                  call.arg);
    return SIM_RC_FAIL;
  } else if (address) {
    sim_io_printf(call.sd,
                  "The `sim firmware none' command does not take an `ADDRESS' argument.\n");
    return SIM_RC_FAIL;
  } else {
    monitors = {0, 0, 0};
  }
  return SIM_RC_OK;
}

SIM_RC set_board(const sim_option_call &call) {
  settings().board = call.arg;
  return SIM_RC_OK;
}

SIM_RC request_memory_info(const sim_option_call &) {
  settings().display_mem_info = true;
  return SIM_RC_OK;
}

using enum sim_argument;

constexpr sim_option option_rows[] = {
    {.name = "dinero-trace",
     .argument = optional,
     .argument_name = "on|off",
     .help = "Enable dinero tracing",
     .handler = set_dinero_trace},
    {.name = "dinero-file",
     .argument = required,
     .argument_name = "FILE",
     .help = "Write dinero trace to FILE",
     .handler = set_dinero_file},
    {.name = "firmware",
     .argument = required,
     .argument_name = "[idt|pmon|lsipmon|none][@ADDRESS]",
     .help = "Emulate ROM monitor",
     .handler = set_firmware},
    {.name = "board",
     .argument = required,
     .argument_name = "none|jmr3904|jmr3904pal|jmr3904debug|bsp",
     .help = "Customize simulation for a particular board.",
     .handler = set_board},
    // These hide the memory module's options, to put the listing off until the layout is made.
    {.name = "info-memory",
     .help = "List configured memory regions",
     .handler = request_memory_info},
    {.name = "memory-info", .handler = request_memory_info},
};

}  // namespace

// The object is created on the first call and lives until the program ends, so references to it
// stay valid from one instance to the next.
model_settings &settings() {
  static model_settings shared;
  return shared;
}

std::span<const sim_option> mips_options() { return option_rows; }

}  // namespace mips_sim
