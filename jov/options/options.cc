#include "jov/options/options.h"

#include <sys/stat.h>

#include <algorithm>

#include "jov/callbacks.h"
#include "jov/emulation/emulation.h"
#include "jov/inputs/input_files.h"
#include "jov/inputs/search_path.h"
#include "jov/messages.h"
#include "jov/options/option_table.h"
#include "jov/script/commands.h"
#include "jov/script/evaluate.h"
#include "jov/script/parse.h"
#include "jov/script/versions.h"
#include "jov/settings.h"
#include "pallum/demangle/demangle.h"
#include "pallum/process.h"
#include "pallum/scope.h"
#include "pallum/text.h"

namespace {

constexpr int input_file_code = 1;
constexpr uint64_t default_split_relocs = 32768;
constexpr uint64_t small_hash_table_size = 1021;

/// What options remember for later ones.
struct parse_state {
  unsigned open_groups = 0;
  std::string_view default_library_path;  ///< -Y
  quv_link_report_method unresolved_method = report_error;
};

/// An option that does nothing but set or clear a flag.
struct flag_option {
  int code;
  bool &flag;
  bool value;
};

const flag_option flag_options[] = {
    {'d', command_line.force_common_definition, true},
    {'E', link_info.export_dynamic, true},
    {'q', link_info.emit_relocs, true},
    {'t', config.trace_files, true},
    {option_accept_unknown_input_arch, command_line.accept_unknown_input_arch, true},
    {option_allow_multiple_definition, link_info.allow_multiple_definition, true},
    {option_as_needed, input_flags.add_DT_NEEDED_for_regular, true},
    {option_bdynamic, config.dynamic_link, true},
    {option_bstatic, config.dynamic_link, false},
    {option_copy_dt_needed_entries, input_flags.add_DT_NEEDED_for_dynamic, true},
    {option_default_imported_symver, link_info.default_imported_symver, true},
    {option_default_symver, link_info.default_symver, true},
    {option_fatal_warnings, config.fatal_warnings, true},
    {option_force_exe_suffix, command_line.force_exe_suffix, true},
    {option_gc_sections, link_info.gc_sections, true},
    {option_no_accept_unknown_input_arch, command_line.accept_unknown_input_arch, false},
    {option_no_as_needed, input_flags.add_DT_NEEDED_for_regular, false},
    {option_no_copy_dt_needed_entries, input_flags.add_DT_NEEDED_for_dynamic, false},
    {option_no_define_common, command_line.no_define_common, true},
    {option_no_demangle, config.demangling, false},
    {option_no_export_dynamic, link_info.export_dynamic, false},
    {option_no_fatal_warnings, config.fatal_warnings, false},
    {option_no_gc_sections, link_info.gc_sections, false},
    {option_no_keep_memory, link_info.keep_memory, false},
    {option_no_print_gc_sections, link_info.print_gc_sections, false},
    {option_no_relax, command_line.relax, false},
    {option_no_strip_discarded, link_info.strip_discarded, false},
    {option_no_undefined_version, link_info.allow_undefined_version, false},
    {option_no_warn_mismatch, command_line.warn_mismatch, false},
    {option_no_warn_search_mismatch, command_line.warn_search_mismatch, false},
    {option_no_whole_archive, input_flags.whole_archive, false},
    {option_noinhibit_exec, config.force_make_executable, true},
    {option_nostdlib, config.nostdlib, true},
    {option_print_gc_sections, link_info.print_gc_sections, true},
    {option_relax, command_line.relax, true},
    {option_stats, config.stats, true},
    {option_strip_discarded, link_info.strip_discarded, true},
    {option_traditional_format, link_info.traditional_format, true},
    {option_warn_alternate_em, link_info.warn_alternate_em, true},
    {option_warn_common, config.warn_common, true},
    {option_warn_constructors, config.warn_constructors, true},
    {option_warn_multiple_gp, config.warn_multiple_gp, true},
    {option_warn_once, config.warn_once, true},
    {option_warn_section_align, config.warn_section_align, true},
    {option_warn_shared_textrel, link_info.warn_shared_textrel, true},
    {option_whole_archive, input_flags.whole_archive, true},
};

bool apply_flag_option(int code) {
  const auto found = std::ranges::find(flag_options, code, &flag_option::code);
  if (found == std::end(flag_options)) return false;
  found->flag = found->value;
  return true;
}

/// The value that goes with a keyword; any other word gets the fatal `complaint`.
template <typename Value>
Value choose(std::string_view word, const char *complaint,
             std::initializer_list<std::pair<std::string_view, Value>> choices) {
  for (const auto &[keyword, value] : choices) {
    if (keyword == word) return value;
  }
  fatal_error(complaint, word);
}

/// Whatever follows the number is ignored.
uint64_t leading_number(const char *text) { return quv_scan_vma(text, nullptr, 0); }

uint64_t whole_number(const char *text, int radix, const char *complaint) {
  const char *end;
  const uint64_t value = quv_scan_vma(text, &end, radix);
  if (*end != '\0') fatal_error(complaint, text);
  return value;
}

uint64_t hex_address(const char *text) {
  return whole_number(text, 16, _("%P%F: invalid hex number `%s'\n"));
}

void set_section_start(const char *argument) {
  const std::string_view text = argument;
  const size_t equals = text.find('=');
  if (equals == text.npos) fatal_error(_("%P%F: invalid argument to option \"--section-start\"\n"));
  if (equals == 0 || equals + 1 == text.size()) {
    fatal_error(_("%P%F: missing argument(s) to option \"--section-start\"\n"));
  }
  lang_section_start(text.substr(0, equals), exp_intop(hex_address(argument + equals + 1)),
                     nullptr);
}

/// Sets the address for SEGMENT_START, and that of the section for scripts that do not ask.
void set_segment_start(std::string_view section, const char *argument) {
  const uint64_t address = hex_address(argument);
  const std::string_view name = section.substr(1);
  if (const auto known = std::ranges::find(segment_starts, name, &segment_start::name);
      known != segment_starts.end()) {
    known->value = address;
    return;
  }
  segment_starts.push_front({std::string(name), address});
  lang_section_start(section, exp_intop(address), &segment_starts.front());
}

void add_just_symbols(const char *path) {
  struct stat status;
  if (stat(path, &status) == 0 && !S_ISDIR(status.st_mode)) {
    lang_add_input_file(path, lang_input_file_kind::symbols_only);
  } else {
    add_to_separated_string(command_line.rpath, path);
  }
}

void end_group(parse_state &state) {
  if (state.open_groups == 0)
    fatal_error(_("%P%F: group ended before it began (--help for usage)\n"));
  --state.open_groups;
  lang_leave_group();
}

bool apply_input_option(int code, const char *argument, parse_state &state) {
  switch (code) {
  case input_file_code:
    lang_add_input_file(argument, lang_input_file_kind::plain_file, input_name_text::lasts);
    break;
  case 'l':
    lang_add_input_file(argument, lang_input_file_kind::library, input_name_text::lasts);
    break;
  case 'R': add_just_symbols(argument); break;
  case 'L': jovfile_add_library_path(argument, origin::command_line); break;
  case 'A': jovfile_add_arch(argument); break;
  case 'b': lang_add_target(argument); break;
  case ')': end_group(state); break;
  case '(':
    ++state.open_groups;
    lang_enter_group();
    break;
  case 'Y':
    state.default_library_path = argument;
    consume(state.default_library_path, "P,");
    break;
  case 'a':
    config.dynamic_link = choose<bool>(argument, _("%P%F: unrecognized -a option `%s'\n"),
                                       {{"archive", false}, {"shared", true}, {"default", true}});
    break;
  default: return false;
  }
  return true;
}

void read_script(const char *name, script_language language) {
  jovfile_open_command_file(name);
  parse_script(language);
}

/// For a file that does not stand in for the default script.
void read_symbol_list(const char *name, script_language language) {
  const scoped_restore keep_script(saved_script);
  read_script(name, language);
}

void use_dynamic_list(dynamic_list_kind kind) {
  if (command_line.dynamic_list != dynamic_list_kind::data) command_line.dynamic_list = kind;
  if (command_line.symbolic == symbolic_binding::all)
    command_line.symbolic = symbolic_binding::unset;
}

bool apply_script_option(int code, const char *argument) {
  switch (code) {
  case 'T': {
    const scoped_restore meanwhile(previous_script, saved_script);
    read_script(argument, script_language::script);
    break;
  }
  case 'c': read_script(argument, script_language::mri_script); break;
  case option_default_script: command_line.default_script = argument; break;
  case option_defsym: parse_defsym(argument); break;
  case option_version_script: read_symbol_list(argument, script_language::version_script); break;
  case option_dynamic_list_data: use_dynamic_list(dynamic_list_kind::data); break;
  case option_dynamic_list:
    read_symbol_list(argument, script_language::dynamic_list);
    use_dynamic_list(dynamic_list_kind::explicit_list);
    break;
  case option_dynamic_list_cpp_new:
    lang_append_dynamic_list_cpp_new();
    use_dynamic_list(dynamic_list_kind::explicit_list);
    break;
  case option_dynamic_list_cpp_typeinfo:
    lang_append_dynamic_list_cpp_typeinfo();
    use_dynamic_list(dynamic_list_kind::explicit_list);
    break;
  default: return false;
  }
  return true;
}

void make_relocatable(bool build_constructors) {
  link_info.relocatable = true;
  config.build_constructors = build_constructors;
  config.page_aligned_data = config.text_read_only = config.dynamic_link = false;
}

void settle_unresolved_symbols(quv_link_report_method from, quv_link_report_method to) {
  if (link_info.unresolved_in_objects == from) link_info.unresolved_in_objects = to;
  if (link_info.unresolved_in_shared_libs == from) link_info.unresolved_in_shared_libs = to;
}

bool apply_output_option(int code, const char *argument) {
  switch (code) {
  case 'o': lang_add_output(argument, origin::command_line); break;
  case option_oformat: lang_add_output_format(argument, origin::command_line); break;
  case 'e': lang_add_entry(argument, origin::command_line); break;
  case option_eb: command_line.endian = endian_request::big; break;
  case option_el: command_line.endian = endian_request::little; break;
  case 'O': link_info.optimize = leading_number(argument) != 0; break;
  case 'i':
  case 'r': make_relocatable(false); break;
  case option_task_link: link_info.task_link = true; [[fallthrough]];
  case option_ur: make_relocatable(true); break;
  case 'N': config.text_read_only = false; [[fallthrough]];
  case 'n': config.page_aligned_data = config.dynamic_link = false; break;
  case option_no_omagic: config.text_read_only = config.page_aligned_data = true; break;
  case option_shared:
    if (!config.shared_supported) fatal_error(_("%P%F: -shared not supported\n"));
    link_info.shared = true;
    settle_unresolved_symbols(report_not_set, report_ignore);
    break;
  case option_pie:
    if (!config.shared_supported) fatal_error(_("%P%F: -pie not supported\n"));
    link_info.shared = link_info.pie = true;
    break;
  default: return false;
  }
  return true;
}

bool apply_layout_option(int code, const char *argument) {
  switch (code) {
  case 'G':
    config.g_switch_value = whole_number(argument, 0, _("%P%F: invalid number `%s'\n"));
    break;
  case option_section_start: set_section_start(argument); break;
  case option_tbss: set_segment_start(".bss", argument); break;
  case option_tdata: set_segment_start(".data", argument); break;
  case option_ttext: set_segment_start(".text", argument); break;
  case option_ttext_segment: set_segment_start(".text-segment", argument); break;
  case option_check_sections: command_line.check_section_addresses = true; break;
  case option_no_check_sections: command_line.check_section_addresses = false; break;
  case option_split_by_file: config.split_by_file = argument ? leading_number(argument) : 1; break;
  case option_split_by_reloc:
    config.split_by_reloc = argument ? leading_number(argument) : default_split_relocs;
    break;
  case option_unique:
    if (argument != nullptr) script_commands.unique_sections.emplace_back(argument);
    if (argument == nullptr) config.unique_orphans = true;
    break;
  case option_sort_common:
    config.sort_common = choose<common_order>(
        argument != nullptr ? argument : "descending",
        _("%P%F: invalid common section sorting option: %s\n"),
        {{"descending", common_order::descending}, {"ascending", common_order::ascending}});
    break;
  case option_sort_section:
    config.sort_section =
        choose<sort_type>(argument, _("%P%F: invalid section sorting option: %s\n"),
                          {{"name", sort_type::by_name}, {"alignment", sort_type::by_alignment}});
    break;
  default: return false;
  }
  return true;
}

void set_unresolved_symbols(const char *argument, quv_link_report_method report) {
  std::tie(link_info.unresolved_in_objects, link_info.unresolved_in_shared_libs) =
      choose<std::pair<quv_link_report_method, quv_link_report_method>>(
          argument, _("%P%F: bad --unresolved-symbols option: %s\n"),
          {{"ignore-all", {report_ignore, report_ignore}},
           {"report-all", {report, report}},
           {"ignore-in-object-files", {report_ignore, report}},
           {"ignore-in-shared-libs", {report, report_ignore}}});
}

bool apply_symbol_option(int code, const char *argument, parse_state &state) {
  switch (code) {
  case 'u': jovlang_add_undef(argument); break;
  case 'y': add_ysym(argument); break;
  case option_wrap: add_wrap(argument); break;
  case 's': link_info.strip = strip_all; break;
  case 'S': link_info.strip = strip_debug; break;
  case option_retain_symbols_file: add_keepsyms_file(argument); break;
  case 'x': link_info.discard = discard_all; break;
  case 'X': link_info.discard = discard_locals; break;
  case option_discard_none: link_info.discard = discard_none; break;
  case option_no_undefined: link_info.unresolved_in_objects = state.unresolved_method; break;
  case option_allow_shlib_undefined: link_info.unresolved_in_shared_libs = report_ignore; break;
  case option_no_allow_shlib_undefined:
    link_info.unresolved_in_shared_libs = state.unresolved_method;
    break;
  case option_unresolved_symbols: set_unresolved_symbols(argument, state.unresolved_method); break;
  case option_warn_unresolved_symbols:
    state.unresolved_method = report_warning;
    settle_unresolved_symbols(report_error, report_warning);
    break;
  case option_error_unresolved_symbols:
    state.unresolved_method = report_error;
    settle_unresolved_symbols(report_warning, report_error);
    break;
  default: return false;
  }
  return true;
}

bool apply_dynamic_option(int code, const char *argument) {
  switch (code) {
  case 'F': command_line.filter_shlib = argument; break;
  case 'f': command_line.auxiliary_filters.push_back(argument); break;
  case 'h': command_line.soname = argument; break;
  case 'I': command_line.interpreter = argument; break;
  case option_rpath: add_to_separated_string(command_line.rpath, argument); break;
  case option_rpath_link: append_to_separated_string(command_line.rpath_link, argument); break;
  case option_init: link_info.init_function = argument; break;
  case option_fini: link_info.fini_function = argument; break;
  case option_spare_dynamic_tags: link_info.spare_dynamic_tags = leading_number(argument); break;
  case option_bsymbolic: command_line.symbolic = symbolic_binding::all; break;
  case option_bsymbolic_functions: command_line.symbolic = symbolic_binding::functions; break;
  case option_version_exports_section: command_line.version_exports_section = argument; break;
  default: return false;
  }
  return true;
}

void set_demangling_style(const char *name) {
  const demangling_style style = cplus_demangle_name_to_style(name);
  if (style == unknown_demangling) fatal_error(_("%F%P: unknown demangling style `%s'"), name);
  cplus_demangle_set_style(style);
}

bool apply_report_option(int code, const char *argument) {
  switch (code) {
  case 'M': config.map_filename = "-"; break;
  case option_map: config.map_filename = argument; break;
  case option_cref: command_line.cref = link_info.notice_all = true; break;
  case option_demangle:
    config.demangling = true;
    if (argument != nullptr) set_demangling_style(argument);
    break;
  case option_verbose: config.trace_file_tries = true; [[fallthrough]];
  case 'V':
  case 'v':
    jovversion(code == 'v' ? version_detail::banner : version_detail::emulations);
    config.version_printed = true;
    break;
  case option_version: jovversion(version_detail::notice); xexit(0);
  case option_help: print_help(); xexit(0);
  case option_target_help: jovemul_list_emulation_options(stdout); xexit(0);
  default: return false;
  }
  return true;
}

bool apply_memory_option(int code, const char *argument) {
  if (code == option_reduce_memory_overheads) {
    link_info.reduce_memory_overheads = true;
    if (config.hash_table_size == 0) config.hash_table_size = small_hash_table_size;
  } else if (code == option_hash_size && leading_number(argument) == 0) {
    einfo(_("%P%X: --hash-size needs a numeric argument\n"));
  } else if (code == option_hash_size) {
    config.hash_table_size = leading_number(argument);
  } else {
    return false;
  }
  return true;
}

/// Options that were dealt with before parsing, or that only other systems' linkers act on.
bool ignore_option(int code, const char *argument) {
  if (code == option_assert) {
    return choose<bool>(argument, _("%P%F: unrecognized -assert option `%s'\n"),
                        {{"definitions", true},
                         {"nodefinitions", true},
                         {"nosymbolic", true},
                         {"pure-text", true}});
  }
  return code == 'g' || code == 'm' || code == option_sysroot || code == option_qy ||
         code == option_qmagic || code == option_embedded_relocs;
}

void apply_option(int code, const char *argument, parse_state &state) {
  const bool known = jov_emulation->handle_option(code, argument) ||
                     apply_input_option(code, argument, state) || apply_flag_option(code) ||
                     apply_script_option(code, argument) || apply_output_option(code, argument) ||
                     apply_layout_option(code, argument) ||
                     apply_symbol_option(code, argument, state) ||
                     apply_dynamic_option(code, argument) || apply_report_option(code, argument) ||
                     apply_memory_option(code, argument) || ignore_option(code, argument);
  if (!known) fatal_error(_("%P%F: use the --help option for usage information\n"));
}

option_tables make_tables() {
  option_tables tables;
  for (const option_row &row : jov_options) {
    if (row.letter != 0) {
      tables.letters += row.letter;
      if (row.argument_kind != no_argument) tables.letters += ':';
      if (row.argument_kind == optional_argument) tables.letters += ':';
    }
    if (row.name != nullptr) {
      (row.dashes == dash_control::exactly_two_dashes ? tables.two_dash_names : tables.names)
          .push_back({row.name, row.argument_kind, nullptr, row.code});
    }
  }
  jov_emulation->add_options(tables);
  tables.names.emplace_back();
  tables.two_dash_names.emplace_back();
  return tables;
}

/// "-G" without a size means --shared, and "-lNAME" must not be taken for a long option.
void rewrite_ambiguous_arguments(argument_list &arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string &argument = arguments[i];
    const bool number_follows = i + 1 < arguments.size() && is_digit(char_at(arguments[i + 1], 0));
    if (argument == "-G" && !number_follows) argument = "--shared";
    if (argument.starts_with("-l") && argument != "-l") argument.replace(0, 2, "--library=");
  }
}

/// The code of the next option, or -1.
int next_option(std::span<char *> arguments, const option_tables &tables) {
  const int count = static_cast<int>(arguments.size());
  const int position = optind;
  opterr = 0;
  int code = getopt_long_only(count, arguments.data(), tables.letters.c_str(), tables.names.data(),
                              nullptr);
  if (code == '?') {
    optind = position;
    code = getopt_long(count, arguments.data(), "-", tables.two_dash_names.data(), nullptr);
  }
  if (code == '?') einfo(_("%P: unrecognized option '%s'\n"), arguments[position]);
  // A misspelt -rpath would otherwise be taken for -r and further letters.
  if ((code == 'r' || code == 'i') && optind == position)
    fatal_error(_("%P%F: bad -rpath option\n"));
  return code;
}

}  // namespace

void parse_args(argument_list &arguments) {
  const option_tables tables = make_tables();
  rewrite_ambiguous_arguments(arguments);
  std::vector<char *> pointers = argument_pointers(arguments);
  const std::span<char *> all(pointers.data(), arguments.size());

  parse_state state;
  for (;;) {
    if (jov_emulation->parse_args(all)) continue;
    // An argument that does not begin with a dash is a file, as the option reader would answer
    // once it had finished the argument before: taken here without its search of the tables.
    if (optind > 0 && static_cast<size_t>(optind) < all.size() && all[optind][0] != '-') {
      apply_option(input_file_code, all[optind++], state);
      continue;
    }
    const int code = next_option(all, tables);
    if (code == -1) break;
    apply_option(code, optarg, state);
  }
  // Whatever follows "--" is a file.
  for (size_t i = optind; i < all.size(); ++i) apply_option(input_file_code, all[i], state);

  while (state.open_groups > 0) end_group(state);
  for (const std::string_view directory : split(state.default_library_path, ':')) {
    if (!directory.empty()) jovfile_add_library_path(directory, origin::command_line);
  }
  settle_unresolved_symbols(report_not_set, state.unresolved_method);
}
