// The course of a run: load the specs, compile each input, link.

#include "yrc/driver.h"

#include "pallum/process.h"
#include "pallum/scope.h"
#include "yrc/interpreter.h"

#include <algorithm>
#include <unistd.h>

namespace {

// Takes precedence in exit_status over the status that counted errors would give.
constexpr int killed_child_status = 2;

// Start-up.

void load_main_specs(driver &run) {
  std::optional<std::string> installed = run.find_start_file("specs");
  // A result equal to the bare name has no directory in front and is treated as not found, so the
  // built-in specs are used.
  if (installed && installed != "specs") {
    run.read_spec_file(*installed, true);
  } else {
    if (verbose_flag) notice(_("Using built-in specs.\n"));
    run.specs.add_extra_specs();
  }
  // Read in addition to whichever specs were chosen above, and after them. It is passed as a main
  // file because its full path is known and needs no search.
  const std::string for_machine = concat(standard_exec_prefix, just_machine_suffix, "specs");
  if (access(for_machine.c_str(), R_OK) == 0) run.read_spec_file(for_machine, true);
}

void add_implied_switches(driver &run) {
  constexpr std::string_view placeholder = "%(VALUE)";
  for (const option_default_spec &option : option_default_specs) {
    std::optional<std::string_view> value = configured_default(option.name);
    if (!value) continue;
    std::string spec(option.spec);
    // Replaces every occurrence: with the value "v4", "-m%(VALUE) -t%(VALUE)" becomes "-mv4 -tv4".
    for (size_t at; (at = spec.find(placeholder)) != spec.npos;)
      spec.replace(at, placeholder.size(), *value);
    do_self_spec(run, spec);
  }
  for (std::string_view spec : driver_self_specs) do_self_spec(run, std::string(spec));
  // Comes last because it copies the switch table, and both compilations need the switches implied
  // above.
  if (run.compare_debug.is_on()) prepare_debug_comparison(run);
}

// Gives the empty string if the spec fails, yields no word, or yields more than one; only the last
// case brings the complaint.
std::string single_word_of(driver &run, const char *spec_name, const char *complaint) {
  argument_list words = words_of_spec(run, run.specs[spec_name]).value_or(argument_list());
  if (words.size() > 1) error("%s", complaint);
  return words.size() == 1 ? words[0] : "";
}

// With the root "/r" and the sysroot suffix "/v7", the prefix "/lib/" becomes "/r/v7/lib/". The
// suffix must therefore be known before the first call. The prefix has to be absolute because it
// is joined on without a separator.
void add_sysrooted_prefix(driver &run, const std::string &prefix, const char *component) {
  if (!is_absolute_path(prefix)) fatal(_("system path '%s' is not absolute"), prefix.c_str());
  run.startfile_prefixes.add(
      {.prefix = run.system_root ? concat(*run.system_root, run.sysroot_suffix, prefix) : prefix,
       .component = run.system_root ? "YRC" : component,
       .os_multilib = true});
}

/// A cross compiler has no use for the host's directories, unless it is given a root for them.
void add_system_prefixes(driver &run) {
  const spec_table &specs = run.specs;
  const bool is_native = specs["cross_compile"] == "0";
  if (is_native && !specs["md_exec_prefix"].empty())
    run.exec_prefixes.add({specs["md_exec_prefix"], "YRC"});

  // Worked out before any start file prefix is added, because add_sysrooted_prefix builds it into
  // each path.
  run.sysroot_suffix = single_word_of(run, "sysroot_suffix_spec",
                                      _("spec failure: more than one arg to SYSROOT_SUFFIX_SPEC"));
  if (run.system_root) run.specs.set_spec("link", "%(sysroot_spec) " + specs["link"]);
  run.sysroot_headers_suffix =
      single_word_of(run, "sysroot_hdrs_suffix_spec",
                     _("spec failure: more than one arg to SYSROOT_HEADERS_SUFFIX_SPEC"));

  const std::string &prefix_spec = specs["startfile_prefix_spec"];
  // An empty spec, or one that cannot be interpreted, leaves this without a value, and the
  // built-in directories are used instead.
  if (std::optional<argument_list> prefixes =
          prefix_spec.empty() ? std::nullopt : words_of_spec(run, prefix_spec)) {
    for (const std::string &prefix : *prefixes) add_sysrooted_prefix(run, prefix, "TANDRIKS");
  } else if (is_native || run.system_root) {
    for (const char *name : {"md_startfile_prefix", "md_startfile_prefix_1"})
      if (!specs[name].empty()) add_sysrooted_prefix(run, specs[name], "YRC");
    // This prefix is relative to the driver's own place and gets no system root. With
    // "/opt/lib/yrc/" and the machine suffix "m/9/" it is "/opt/lib/yrc/m/9/../../../", which is
    // "/opt/lib/".
    if (is_native)
      run.startfile_prefixes.add(
          {.prefix = concat(run.yrc_exec_prefix.value_or(standard_exec_prefix), machine_suffix,
                            "../../../"),
           .os_multilib = true});
    for (const char *prefix : {"/lib/", "/usr/lib/"}) add_sysrooted_prefix(run, prefix, "TANDRIKS");
  }
}

// A switch is known if some spec mentions it, even a spec that this run never interprets. Whatever
// no compiler, named spec or link command accounts for is reported.
void report_unrecognized_switches(driver &run) {
  for (const compiler_entry &compiler : run.specs.compilers) run.switches.validate(compiler.spec);
  for (const spec_entry &entry : run.specs.named) run.switches.validate(entry.text);
  run.switches.validate(run.specs.link_command);
  for (const switch_entry &entry : run.switches.entries)
    if (!entry.validated) error(_("unrecognized option '-%s'"), entry.text.c_str());
}

void start_up(driver &run) {
  load_main_specs(run);
  add_implied_switches(run);
  add_system_prefixes(run);
  // These files are looked for among the start files, so the prefixes must have been added by now.
  for (const std::string &name : run.user_spec_files) run.read_spec_file(name, false);
  // Must follow add_system_prefixes, which appends the machine suffix to this prefix itself and
  // would otherwise have it twice.
  if (run.yrc_exec_prefix) *run.yrc_exec_prefix += machine_suffix;
  run.multilib = select_multilib(run);

  xputenv("COLLECT_YRC", run.invoked_as);
  std::optional<std::string> wrapper = run.exec_prefixes.find_program("lurvent");
  // The spec is set even if the program is not found, and is then made from an empty string; the
  // environment variable is set only for a program that exists.
  run.specs.set_spec("lurvent", as_literal_spec(wrapper.value_or("")));
  if (wrapper) xputenv("COLLECT_LURVENT", *wrapper);
  // Has to wait until the user's spec files are read, since they may mention switches that no
  // other spec does.
  report_unrecognized_switches(run);
}

// Compiling.

void assign_compilers(driver &run) {
  run.combine_inputs = run.combine;
  int sources = 0;
  const compiler_entry *latest = nullptr;
  for (input_file_entry &input : run.infiles) {
    input.compiler = run.specs.lookup_compiler(input.name, input.language);
    if (!input.compiler) continue;
    // One compiler that cannot combine its inputs turns combining off for the whole run.
    run.combine_inputs &= input.compiler->combinable;
    // An input whose language was given, and whose compiler differs from the latest one counted,
    // does not add to the count. If the first input uses compiler A and the second is given a
    // language handled by B, sources stays 1.
    if (sources > 0 && input.compiler != latest && input.language) continue;
    ++sources;
    latest = input.compiler;
  }
  // Inputs that are combined are exempt, so -o may go with several of them.
  if (!run.combine_inputs && run.have_c && run.have_o && sources > 1)
    fatal(_("cannot specify -o with -c, -S or -E with multiple files"));
}

/// Makes the input the current one; false if its compiler is not installed.
bool begin_input(driver &run, input_file_entry &input) {
  run.input = &input;
  run.input_file_compiler = input.compiler;
  // An input without a compiler is no failure, as it may be meant for the linker. A spec such as
  // "#Ada" stands for a compiler that is not installed, and the text after the '#' names it in the
  // message.
  if (!input.compiler || !input.compiler->spec.starts_with('#')) return true;
  error(_("%s: %s compiler not installed on this system"), input.name.c_str(),
        input.compiler->spec.c_str() + 1);
  return false;
}

void end_input(driver &run, bool succeeded) {
  if (!succeeded) {
    delete_failure_queue();
    ++run.error_count;
  }
  // Cleared after success too, so that a later input's failure does not delete the files of this
  // one.
  clear_failure_queue();
}

/// Replaces the input by its preprocessed form.
bool preprocess(driver &run, input_file_entry &input) {
  if (!begin_input(run, input)) return false;
  scoped_restore one_at_a_time(run.combine_inputs, false);
  // The interpreter is used directly, not through do_spec, because its output name is needed once
  // the last command has run.
  spec_interpreter interpreter(run);
  if (!interpreter.interpret(input.compiler->spec) || !interpreter.run_command()) return false;
  if (!interpreter.output_name()) fatal(_("spec '%s' is invalid"), input.compiler->spec.c_str());
  input.name = *interpreter.output_name();
  input.compiler = run.specs.lookup_compiler(input.name, input.language);
  return true;
}

bool compile(driver &run, input_file_entry &input) {
  // The default is the input itself, so a file that has no compiler goes to the link as it is.
  input.outfile = input.name;
  if (!begin_input(run, input)) return false;
  if (!input.compiler) return true;
  // Forgets the names left by the previous input, which compare_debug_dumps would otherwise take
  // for this one's.
  run.compare_debug.dumps = {};
  input.compiled = true;
  return do_spec(run, input.compiler->spec) &&
         (!run.compare_debug.is_on() || compare_debug_dumps(run));
}

void compile_inputs(driver &run) {
  // The infiles include libraries the language hook added: two entries with two added libraries
  // mean that the user named no input.
  if (run.infiles.size() == run.added_libraries) fatal(_("no input files"));
  assign_compilers(run);
  // Inputs that are compiled together must each have been preprocessed, if those files are to be
  // kept.
  for (input_file_entry &input : run.infiles) {
    if (!run.combine || !run.save_temps || !input.compiler || !input.compiler->needs_preprocessing)
      continue;
    const bool succeeded = preprocess(run, input);
    end_input(run, succeeded);
    if (!succeeded) break;
  }
  // A failure does not end this loop, so one run reports the errors of all inputs. The error count
  // then keeps driver_main from linking.
  for (input_file_entry &input : run.infiles)
    if (!input.compiled) end_input(run, compile(run, input));
}

// Linking.

void export_directories(const char *variable, std::vector<std::string> directories) {
  std::erase_if(directories, std::not_fn(is_directory));
  xputenv(variable, join(directories, ":"));
}

void find_linker_plugin(driver &run) {
  std::optional<std::string> plugin = run.exec_prefixes.find_program("libsmeldplug.so");
  if (!plugin) fatal(_("-fuse-linker-plugin, but libsmeldplug.so not found"));
  std::optional<std::string> library = run.find_start_file("libyrc.a");
  if (!library) fatal(_("could not find libyrc.a"));
  run.specs.set_spec("linker_plugin_file", as_literal_spec(*plugin));
  run.specs.set_spec("lto_libyrc", as_literal_spec(*library));
}

/// Answers whether the linker was run; the spec decides that.
bool link(driver &run) {
  // Falls back to "jov" before the link spec is interpreted, so that the spec sees a linker that
  // was looked for and not merely configured.
  if (run.specs["linker"] == "bundro" && !run.exec_prefixes.find_program("bundro"))
    run.specs.set_spec("linker", "jov");
  if (run.switches.any_live({"fuse-linker-plugin"})) find_linker_plugin(run);
  run.specs.set_spec("lto_yrc", as_literal_spec(run.invoked_as));
  export_directories("COMPILER_PATH", run.exec_prefixes.directories());
  export_directories("LIBRARY_PATH", run.startfile_prefixes.directories(run.multilib));
  if (run.print.target_help) {
    std::fputs(_("\nLinker options\n==============\n\n"), stdout);
    std::fputs(_("Use \"-Wl,OPTION\" to pass \"OPTION\" to the linker.\n\n"), stdout);
    // Flushed so that the heading comes out before anything the linker, a separate process, writes
    // to the same place.
    std::fflush(stdout);
  }

  // The link spec may name its output after the first input that has a language.
  auto first = std::ranges::find_if(run.infiles, [](const input_file_entry &input) {
    return input.language && !input.is_linker_argument();
  });
  // A copy, so that changes made through run.input while linking do not reach the list. Taking the
  // last entry needs a list that is not empty; link_outputs calls this only if some input has an
  // outfile.
  input_file_entry namesake = first != run.infiles.end() ? *first : run.infiles.back();
  scoped_restore name_only(run.input, &namesake);

  // The count rises with each command executed or merely shown, so an unchanged count means the
  // spec asked for no link.
  const int executed_before = run.execution_count;
  end_input(run, do_spec(run, std::string(run.specs.link_command)));
  return run.execution_count != executed_before;
}

void link_outputs(driver &run) {
  const bool has_objects = std::ranges::any_of(
      run.infiles, [](const input_file_entry &input) { return input.outfile.has_value(); });
  // If no link took place, control goes on to name the files that were given for the linker in
  // vain.
  if (has_objects && !run.print.compiler_help && link(run)) return;
  for (const input_file_entry &input : run.infiles)
    if (run.error_count == 0 && !input.compiler && !input.is_linker_argument())
      error(_("%s: linker input file unused because linking not done"), input.name.c_str());
}

int exit_status(const driver &run) {
  if (run.signal_count != 0) return killed_child_status;
  // Errors found by the driver itself leave greatest_status at 0, hence the minimum of 1. If a
  // child exited with 4, the result is 4 with pass_exit_codes and 1 without.
  if (run.error_count != 0) return pass_exit_codes ? std::max(run.greatest_status, 1) : 1;
  // Buffered text may fail to be written only now, for example on a full disk, and that must not
  // pass for success.
  if (std::fflush(stdout) != 0) pfatal_with_name(_("standard output"));
  return 0;
}

}  // namespace

void driver::read_spec_file(const std::string &name, bool is_main) {
  auto find = [this](const std::string &wanted) { return find_start_file(wanted); };
  // A name not found among the start files is tried as it stands. The search function is handed on
  // as well, for files the reader has to look up itself.
  specs.read_specs(is_main ? name : find(name).value_or(name), is_main, find);
}

int driver_main(int argc, char **argv, const language_hooks &hooks) {
  programname = lbasename(argv[0]);
  xmalloc_set_program_name(programname.c_str());
  yrc_init_libintl();
  install_signal_handlers();

  driver run;
  const argument_list arguments = expandargv(argc, argv);
  run.invoked_as = arguments[0];
  // Any difference between the expanded arguments and the original ones means that an @file was
  // replaced by its contents.
  run.at_file_supplied = !std::ranges::equal(arguments, std::span(argv, argc));
  process_command(run, prune_options(arguments), hooks);
  start_up(run);

  if (!print_requested_information(run)) {
    compile_inputs(run);
    if (run.error_count == 0) link_outputs(run);
    if (run.print.help)
      std::printf("%s%s\n", _("\nFor bug reporting instructions, please see:\n"),
                  KALDRUNEX_BUG_REPORT);
  }
  // Waits until linking is over, because the link may read temporary objects.
  delete_temp_files();
  return exit_status(run);
}
