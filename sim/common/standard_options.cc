// The options that belong to no other module.

#include <cstdlib>

#include "quv/core/arch.h"
#include "sim/common/state.h"
#include "sim/common/syscall.h"

namespace {

// sim_info combines this flag with its own argument. The program loader does not look at it: its
// messages depend on the instance having been opened as SIM_OPEN_DEBUG.
SIM_RC set_verbose(const sim_option_call &call) {
  call.sd.verbose = true;
  return SIM_RC_OK;
}

// The word must match exactly, and a wrong one is refused before anything changes. The order is
// stored twice, in this instance's configuration and behind sim_chosen_byte_order(), which takes
// no instance; keep the two assignments together.
SIM_RC set_endian(const sim_option_call &call) {
  const std::string_view word = call.arg;
  if (word != "big" && word != "little") {
    return sim_option_error(call, "Invalid endian specification `%s'\n", call.arg);
  }
  call.sd.config.target_order = word == "big" ? byte_order::big : byte_order::little;
  sim_chosen_byte_order() = call.sd.config.target_order;
  return SIM_RC_OK;
}

// Checks the word and stores nothing. The known but unsupported modes get a message of their own,
// apart from misspelt words.
SIM_RC check_alignment(const sim_option_call &call) {
  const std::string_view word = call.arg;
  if (word == "nonstrict") return SIM_RC_OK;
  if (word == "strict" || word == "forced") {
    return sim_option_error(call, "Simulator compiled for nonstrict alignment only.\n");
  }
  return sim_option_error(call, "Invalid alignment specification `%s'\n", call.arg);
}

// Serves three options and tells them apart by name: "debug" is reported as `-D', "debug-insn" as
// `--debug-insn'. It returns OK, so a command line that holds them is still accepted.
SIM_RC ignore_debugging(const sim_option_call &call) {
  const std::string spelling = call.name == "debug" ? "-D" : concat("--", call.name);
  sim_io_eprintf(call.sd, "Debugging not compiled in, `%s' ignored\n", spelling.c_str());
  return SIM_RC_OK;
}

// The option counts as handled whatever the command does.
SIM_RC do_command(const sim_option_call &call) {
  sim_do_command(&call.sd, call.arg);
  return SIM_RC_OK;
}

SIM_RC print_help(const sim_option_call &call) {
  sim_print_help(call.sd, call.is_command);
  // A standalone simulator ends after its help. Under any other open kind the host process has to
  // live on, so control returns to the caller.
  if (call.sd.open_kind == SIM_OPEN_STANDALONE) std::exit(EXIT_SUCCESS);
  return SIM_RC_OK;
}

// An unknown name leaves the earlier choice untouched. A choice made before the program is
// analysed overrides the architecture recorded in the file.
SIM_RC set_architecture(const sim_option_call &call) {
  const quv_arch_info *architecture = quv_scan_arch(call.arg);
  if (!architecture) return sim_option_error(call, "Architecture `%s' unknown\n", call.arg);
  call.sd.program.architecture = architecture;
  return SIM_RC_OK;
}

SIM_RC list_architectures(const sim_option_call &call) {
  sim_io_printf(call.sd, "Possible architectures:");
  for (const char *name : quv_arch_list()) sim_io_printf(call.sd, " %s", name);
  sim_io_printf(call.sd, "\n");
  return SIM_RC_OK;
}

// The name is not checked here; it is first used when sim_analyze_program hands it to quv_openr.
SIM_RC set_target(const sim_option_call &call) {
  call.sd.program.target = call.arg;
  return SIM_RC_OK;
}

// Shared by load-lma and load-vma, whose rows differ in `code`: true selects the sections' LMA,
// false their VMA.
SIM_RC set_load_at_lma(const sim_option_call &call) {
  call.sd.program.load_at_lma = call.code;
  return SIM_RC_OK;
}

// The sysroot is one string for the whole process, so this reaches every instance, not just
// call.sd.
SIM_RC set_sysroot(const sim_option_call &call) {
  simulator_sysroot() = call.arg;
  return SIM_RC_OK;
}

using enum sim_argument;

// Handlers that serve several rows rely on the row's name or code, so a new row for
// set_load_at_lma must set `code`. The help name on the load-lma row covers load-vma too.
constexpr sim_option standard_options[] = {
    {.name = "verbose", .short_name = 'v', .help = "Verbose output", .handler = set_verbose},
    {.name = "endian",
     .short_name = 'E',
     .argument = required,
     .argument_name = "big|little",
     .help = "Set endianness",
     .handler = set_endian},
    {.name = "alignment",
     .argument = required,
     .argument_name = "strict|nonstrict|forced",
     .help = "Set memory access alignment",
     .handler = check_alignment},
    {.name = "debug",
     .short_name = 'D',
     .help = "Print debugging messages",
     .handler = ignore_debugging},
    {.name = "debug-insn",
     .help = "Print instruction debugging messages",
     .handler = ignore_debugging},
    {.name = "debug-file",
     .argument = required,
     .argument_name = "FILE NAME",
     .help = "Specify debugging output file",
     .handler = ignore_debugging},
    {.name = "do-command",
     .argument = required,
     .argument_name = "COMMAND",
     .help = "",
     .handler = do_command},
    {.name = "help", .short_name = 'H', .help = "Print help information", .handler = print_help},
    {.name = "architecture",
     .argument = required,
     .argument_name = "MACHINE",
     .help = "Specify the architecture to use",
     .handler = set_architecture},
    {.name = "architecture-info",
     .help = "List supported architectures",
     .handler = list_architectures},
    {.name = "info-architecture", .handler = list_architectures},
    {.name = "target",
     .argument = required,
     .argument_name = "QUVNAME",
     .help = "Specify the object-code format for the object files",
     .handler = set_target},
    {.name = "load-lma",
     .help = "Use VMA or LMA addresses when loading image (default VMA)",
     .help_name = "load-{lma,vma}",
     .handler = set_load_at_lma,
     .code = true},
    {.name = "load-vma", .help = "", .help_name = "", .handler = set_load_at_lma, .code = false},
    {.name = "sysroot",
     .argument = required,
     .argument_name = "SYSROOT",
     .help = "Root for system calls with absolute file-names and cwd at start",
     .handler = set_sysroot},
};

}  // namespace

// Runs first among the module installers, so these options are added ahead of those of the other
// modules. The table has static storage and outlives each instance.
void standard_install(sim_state &sd) { sim_add_option_table(sd.options, standard_options); }
