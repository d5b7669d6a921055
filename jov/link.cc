/*
 * Carries one link from the command line to the exit status. run_linker prepares the library and
 * the cleanup, has the emulation chosen, parses the options, settles settings that depend on one
 * another, reads a linker script and hands over to link, which processes the statements and writes
 * the output and the reports. The steps share the globals config, command_line, link_info and
 * script_commands, so their order matters: jov_emulation must be chosen before anything calls
 * through it, and settings are settled only after parsing. A diagnostic can clear
 * config.make_executable, which link turns into a failing status.
 */
#include "jov/link.h"

#include <algorithm>
#include <cstdlib>

#include "jov/callbacks.h"
#include "jov/emulation/emulation.h"
#include "jov/inputs/input_files.h"
#include "jov/inputs/search_path.h"
#include "jov/layout/passes.h"
#include "jov/messages.h"
#include "jov/options/options.h"
#include "jov/output/cross_references.h"
#include "jov/output/link_map.h"
#include "jov/output/link_orders.h"
#include "jov/output/output_file.h"
#include "jov/script/commands.h"
#include "jov/script/output_sections.h"
#include "jov/script/parse.h"
#include "jov/script/scanner.h"
#include "jov/settings.h"
#include "pallum/config.h"
#include "pallum/files.h"
#include "pallum/process.h"
#include "pallum/text.h"
#include "quv/core/hash.h"

namespace {

// The first --sysroot= decides: an empty value is accepted and ends the search, while any text
// after the equals sign is fatal.
void refuse_sysroot(std::span<const std::string> options) {
  for (std::string_view option : options) {
    if (!consume(option, "--sysroot=")) continue;
    if (!option.empty()) fatal_error(_("%P%F: this linker was not configured to use sysroots\n"));
    return;
  }
}

/// The emulation adds options of its own, so -m is looked for before the others are parsed.
std::string_view emulation_name(std::span<const std::string> options) {
  // Compiler drivers pass these processor options on.
  constexpr std::string_view not_emulations[] = {"-mips1",    "-mips2",  "-mips3",    "-mips4",
                                                 "-mips5",    "-mips32", "-mips32r2", "-mips64",
                                                 "-mips64r2", "-m486"};
  const char *from_environment = std::getenv("JOVEMULATION");
  std::string_view name =
      from_environment ? from_environment : jov_emulations.front().emulation_name;
  // The last -m wins over earlier ones, over JOVEMULATION and over the first entry of
  // jov_emulations. Both `-m name` and `-mname` count, so `-mfoo` gives foo, while the processor
  // options listed above are passed over. The answer can be a view into the options, so it must
  // not outlive them.
  for (auto option = options.begin(); option != options.end(); ++option) {
    if (*option == "-m") {
      if (++option == options.end()) fatal_error(_("%P%F: missing argument to -m\n"));
      name = *option;
    } else if (option->starts_with("-m") && std::ranges::count(not_emulations, *option) == 0) {
      name = std::string_view(*option).substr(2);
    }
  }
  return name;
}

void set_defaults(std::span<const std::string> options) {
  if (!quv_set_default_target(KALDRUNEX_TARGET_TRIPLE)) {
    einfo(_("%X%P: can't set QUV default target to `%s': %E\n"), KALDRUNEX_TARGET_TRIPLE);
    xexit(1);
  }
  link_info.callbacks = &link_callbacks;
  link_info.init_function = "_init";
  link_info.fini_function = "_fini";
  config.demangling = std::getenv("COLLECT_NO_DEMANGLE") == nullptr;

  // The mode comes first because the next line calls through jov_emulation; the target that it
  // picks then decides both page sizes.
  jovemul_choose_mode(emulation_name(options));
  config.default_target = jov_emulation->choose_target();
  config.maxpagesize = quv_emul_get_maxpagesize(config.default_target);
  config.commonpagesize = quv_emul_get_commonpagesize(config.default_target);
}

// Symbolic binding matters only for shared output. Binding all symbols drops the dynamic list, so
// both flags at the end come out false; binding functions makes the list's kind data, so both come
// out true. The flags are therefore derived last.
void settle_symbol_binding() {
  if (link_info.shared && command_line.symbolic == symbolic_binding::all) {
    link_info.symbolic = true;
    link_info.dynamic_list = nullptr;
    command_line.dynamic_list = dynamic_list_kind::unset;
  } else if (link_info.shared && command_line.symbolic == symbolic_binding::functions) {
    command_line.dynamic_list = dynamic_list_kind::data;
  }
  link_info.dynamic_list_data = command_line.dynamic_list == dynamic_list_kind::data;
  link_info.has_dynamic_list = command_line.dynamic_list != dynamic_list_kind::unset;
}

void settle_settings() {
  if (config.hash_table_size != 0) quv_hash_set_default_size(config.hash_table_size);
  jov_emulation->set_symbols();

  if (link_info.relocatable && link_info.shared)
    fatal_error(_("%P%F: -r and -shared may not be used together\n"));
  if (!command_line.check_section_addresses)
    command_line.check_section_addresses = !link_info.relocatable;
  settle_symbol_binding();
  if (!link_info.shared && command_line.filter_shlib != nullptr) {
    fatal_error(_("%P%F: -F may not be used without -shared\n"));
  }
  if (!link_info.shared && !command_line.auxiliary_filters.empty()) {
    fatal_error(_("%P%F: -f may not be used without -shared\n"));
  }
  // Being shared does not rule this out: with shared and pie both set the result is still true.
  link_info.executable = !link_info.shared || link_info.pie;

  // The relocations of a relocatable output need its global symbols.
  if (link_info.relocatable && link_info.strip == strip_all) {
    link_info.strip = strip_debug;
    if (link_info.discard == discard_merge_labels) link_info.discard = discard_all;
  }
}

void read_default_script() {
  if (!saved_script && command_line.default_script != nullptr) {
    jovfile_open_command_file(command_line.default_script);
    parse_script(script_language::script);
  }
  // Tested again after the read above: the emulation's own script is parsed only while
  // saved_script is still unset.
  if (saved_script) return;
  const emulation_script script = jov_emulation->get_script();
  if (script.is_file_name) {
    jovfile_open_default_command_file(script.text);
  } else {
    lex_redirect(script.text);
  }
  parse_script(script_language::script);
}

void show_script() {
  constexpr const char *separator = "\n==================================================\n";
  info_msg(saved_script ? _("using external linker script:") : _("using internal linker script:"));
  info_msg("%s%s%s", separator, saved_script ? *saved_script : jov_emulation->get_script().text,
           separator);
}

// Cross references go into the map file when there is one, and to stdout otherwise, so the map has
// to stay open until the end.
void write_reports() {
  if (config.map_file != nullptr) lang_map();
  if (command_line.cref) output_cref(config.map_file != nullptr ? config.map_file : stdout);
  check_nocrossrefs();
  close_map_file();
}

void print_statistics(long start_time) {
  constexpr long microseconds_per_second = 1000000;
  // Counted in microseconds: a difference of 2050000 is printed as 2.050000.
  const long time = get_run_time() - start_time;
  std::fflush(stdout);
  std::fprintf(stderr, _("%s: total time in link: %ld.%06ld\n"), program_name,
               time / microseconds_per_second, time % microseconds_per_second);
  std::fprintf(stderr, _("%s: data size %ld\n"), program_name, static_cast<long>(heap_growth()));
}

/// Answers the exit status.
int link(long start_time) {
  if (config.trace_files) info_msg(_("%P: mode %s\n"), jov_emulation->emulation_name);
  jov_emulation->after_parse();
  open_map_file();
  lang_process();
  finish_output_checks();
  jovwrite();
  write_reports();

  // Either flag lets the output stand. Otherwise the answer is 1 without reaching close_output,
  // and xexit in run_linker still runs remove_output. Since the test follows write_reports, a
  // failed link gets its map too.
  if (!config.make_executable && !config.force_make_executable) {
    if (config.trace_files) {
      einfo(_("%P: link errors found, deleting executable `%s'\n"),
            script_commands.output_filename);
    }
    return 1;
  }
  close_output();
  // The copy is attempted only when the suffix is forced and the output is not relocatable. If it
  // fails, the status is 1 although the link itself succeeded.
  const bool copied =
      !command_line.force_exe_suffix || link_info.relocatable || copy_output_with_exe_suffix();
  if (config.stats) print_statistics(start_time);
  return copied ? 0 : 1;
}

}  // namespace

void run_linker(int argc, char **argv) {
  const long start_time = get_run_time();
  bind_message_domain("jov");
  if (argc > 0) program_name = argv[0];
  xmalloc_set_program_name(program_name);
  argument_list arguments = expandargv(argc, argv);
  quv_init();
  quv_set_error_program_name(program_name);
  // Registered before any option is looked at, so that a fatal error in the steps below also
  // passes through remove_output.
  xatexit(remove_output);
  remove_unfinished_files_on_signals();

  // Skips the program's name, or nothing when argc is 0.
  const auto options = std::span(arguments).subspan(argc > 0 ? 1 : 0);
  refuse_sysroot(options);
  set_defaults(options);
  lang_init();
  jov_emulation->before_parse();
  parse_args(arguments);
  settle_settings();
  read_default_script();
  if (config.trace_file_tries) show_script();
  // Created after the options and the default script are read, so it gets the name they left in
  // script_commands.
  new_statement<lang_output_statement>().name = script_commands.output_filename;

  // Without input files, a run that printed the version is complete and ends with status 0.
  if (!lang_has_input_file && !config.version_printed) fatal_error(_("%P%F: no input files\n"));
  xexit(lang_has_input_file ? link(start_time) : 0);
}
