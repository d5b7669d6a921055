/*
 * Picks the table of hooks that a link runs with, and supplies the bodies its slots fall back on.
 * jovemul_choose_mode stores a pointer to one row in jov_emulation, which other code then calls
 * through. The default target is read from that row, so a mode must have been chosen by then
 * unless the environment names a target. The remaining defaults act on the shared script_commands,
 * config and link_info.
 */
#include "jov/emulation/emulation.h"

#include <algorithm>
#include <cstdlib>

#include "jov/inputs/input_files.h"
#include "jov/layout/placement.h"
#include "jov/layout/sizing.h"
#include "jov/messages.h"
#include "jov/output/output_file.h"
#include "jov/script/commands.h"
#include "pallum/text.h"
#include "quv/link/generic_link.h"

const char *jovemul_default_target() {
  // A variable that is set but empty is not null, so it still wins over the emulation's own
  // format.
  const char *from_environment = std::getenv("KROTARGET");
  return from_environment != nullptr ? from_environment : jov_emulation->target_name;
}

void syslib_default(std::string_view) { info_msg(_("%S SYSLIB ignored\n")); }

void hll_default(std::string_view) { info_msg(_("%S HLL ignored\n")); }

void after_parse_default() {
  const std::optional<std::string> &entry = script_commands.entry_symbol;
  // From the command line, a name counts for every kind of output, but a number is an address and
  // no archive can supply it. From a script, the entry counts just for a final executable.
  if (entry &&
      (script_commands.entry_from_cmdline ? !entry_as_number(*entry)
                                          : link_info.executable && !link_info.relocatable)) {
    jovlang_add_undef(*entry);
  }
}

void set_output_arch_default() {
  apply_output_arch();
  const char *target = script_commands.output_target->c_str();
  // They are 0 when the default target is not an ELF one.
  if (config.maxpagesize != 0) quv_emul_set_maxpagesize(target, config.maxpagesize);
  if (config.commonpagesize != 0) quv_emul_set_commonpagesize(target, config.commonpagesize);
}

void before_allocation_default(const wild_section_index &) {
  if (!link_info.relocatable) strip_excluded_output_sections();
}

void after_allocation_default() { lang_relax_sections(false); }

void finish_default() {
  if (!link_info.relocatable) _quv_fix_excluded_sec_syms(link_info.output_quv, link_info);
}

void jovemul_choose_mode(std::string_view name) {
  // The prefix is optional: with it or without it, the same emulation is found.
  consume(name, "krojov");
  const auto found = std::ranges::find(jov_emulations, name, &jov_emulation_ops::emulation_name);
  if (found == jov_emulations.end()) {
    einfo(_("%P: unrecognised emulation mode: %s\n"), name);
    einfo(_("Supported emulations: "));
    jovemul_list_emulations(stderr);
    fatal_error("%F\n");
  }
  jov_emulation = &*found;
}

void jovemul_list_emulations(std::FILE *stream) {
  // Empty for the first name and a blank from then on, so that three names print as "a b c" with
  // no blank at either end.
  const char *separator = "";
  for (const jov_emulation_ops &emulation : jov_emulations) {
    lfinfo(stream, "%s%s", std::exchange(separator, " "), emulation.emulation_name);
  }
}

void jovemul_list_emulation_options(std::FILE *stream) {
  bool listed = false;
  for (const jov_emulation_ops &emulation : jov_emulations) {
    if (emulation.list_options == nullptr) continue;
    lfinfo(stream, "%s: \n", emulation.emulation_name);
    emulation.list_options(stream);
    listed = true;
  }
  if (!listed) lfinfo(stream, _("  no emulation specific options.\n"));
}
