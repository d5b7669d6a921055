// Reading the command line and the environment.

#include "yrc/driver.h"

#include "pallum/pipeline.h"
#include "pallum/process.h"

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// True for -V with or without a value, for a bare -b, and for -bNAME when NAME holds a hyphen, as
// machine names like mips-elf do. consume has removed "-b" before the hyphen is looked for, so
// -bfoo remains an ordinary switch. The parameter is a copy, and the caller's word is not
// shortened.
bool chooses_other_driver(std::string_view word) {
  return word.starts_with("-V") || word == "-b" || (consume(word, "-b") && contains(word, '-'));
}

/// Hands the rest of the command line to the driver for another machine or version.
[[noreturn]] void run_other_driver(const argument_list &words) {
  // Whichever of the two the user does not name stays that of this driver; if an option is
  // repeated, the last one wins.
  std::string machine = KALDRUNEX_TARGET, version = KALDRUNEX_VERSION;
  size_t next = 1;
  while (next < words.size() && chooses_other_driver(words[next])) {
    const std::string &option = words[next++];
    // A word of two characters is a bare -V or -b, whose value is the following word. Without this
    // check the read of words[next++] below would run past the end.
    if (option.size() == 2 && next == words.size())
      fatal(_("'-%c' option must have argument"), option[1]);
    (option[1] == 'V' ? version : machine) = option.size() > 2 ? option.substr(2) : words[next++];
  }

  // Starts one word early to leave a slot for the program name; next is at least 1, so this is
  // always in range. For "yrc -V NEW -bmips-elf a.c" the loop ends with next at 4, and the command
  // becomes "mips-elf-yrc-NEW a.c".
  argument_list command(words.begin() + next - 1, words.end());
  // The other driver is sought in the directory this one was called from. With no slash in
  // words[0], rfind gives npos, adding 1 wraps it to 0, and the name stays bare for PEX_SEARCH to
  // find on the path.
  const std::string name = command[0] =
      concat(words[0].substr(0, words[0].rfind('/') + 1), machine, "-yrc-", version);
  auto [failure, status] = pex_one(programname, {PEX_SEARCH, name, command});
  if (failure && failure->error_number != 0)
    fatal(_("couldn't run '%s': %s: %s"), name.c_str(), failure->message,
          xstrerror(failure->error_number));
  if (failure) fatal(_("couldn't run '%s': %s"), name.c_str(), failure->message);
  // Passes on the other driver's exit code; if a signal ended it there is no such code, and 1 is
  // used.
  xexit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// Each directory comes back ending in a slash, so a file name can be appended directly. An empty
// element means the current directory: "/a::/b/" gives "/a/", "./" and "/b/". An unset variable
// gives an empty list.
std::vector<std::string> directories_in_variable(const char *name) {
  std::vector<std::string> directories;
  if (const char *list = std::getenv(name))
    for (std::string_view directory : split(list, ':'))
      directories.push_back(
          directory.empty() ? "./" : concat(directory, directory.ends_with('/') ? "" : "/"));
  return directories;
}

/// Finds out where the installation is, from the environment or from where the driver itself is.
void add_relocated_prefixes(driver &run, const argument_list &words) {
  // The switch is searched for here because the prefixes are worked out before option_reader runs;
  // the reader later just accepts the word.
  auto relocate = std::ranges::count(words, "-no-canonical-prefixes")
                      ? make_relative_prefix_ignore_links
                      : make_relative_prefix;
  std::optional<std::string> libexec;
  if (const char *given = std::getenv("YRC_EXEC_PREFIX")) {
    run.yrc_exec_prefix = given;
    // The relocating function expects the path of a program and drops its last part, so a program
    // name is appended to what is only a directory.
    libexec = relocate(concat(given, "yrc"), standard_exec_prefix, standard_libexec_prefix);
  } else {
    run.yrc_exec_prefix = relocate(words[0], standard_bindir_prefix, standard_exec_prefix);
    libexec = relocate(words[0], standard_bindir_prefix, standard_libexec_prefix);
    // Without a relocated prefix nothing is added, and yrc_exec_prefix stays empty.
    // add_standard_prefixes takes that as the sign to use the configured directories.
    if (!run.yrc_exec_prefix) return;
    // Exported so that the programs started by the driver inherit the same location.
    xputenv("YRC_EXEC_PREFIX", *run.yrc_exec_prefix);
  }

  constexpr std::string_view below_root = "/lib/yrc/";
  // The root is the prefix without its tail: "/opt/kit/lib/yrc/" becomes "/opt/kit". The strict
  // size test keeps a prefix that is exactly "/lib/yrc/" from shrinking to an empty root.
  std::string root = *run.yrc_exec_prefix;
  if (root.size() > below_root.size() && root.ends_with(below_root))
    root.resize(root.size() - below_root.size());
  set_std_prefix(root);
  run.exec_prefixes.add({libexec.value_or(standard_libexec_prefix), "YRC"});
  run.startfile_prefixes.add({*run.yrc_exec_prefix, "YRC"});
}

void add_standard_prefixes(driver &run) {
  using enum prefix_forms;
  for (const std::string &directory : directories_in_variable("COMPILER_PATH")) {
    run.exec_prefixes.add({directory});
    run.include_prefixes.add({directory});
  }
  // These are the configured places, wanted only when no prefix came from the environment or from
  // relocation.
  if (!run.yrc_exec_prefix) {
    run.exec_prefixes.add({standard_libexec_prefix, "YRC", versioned_only});
    run.exec_prefixes.add({standard_libexec_prefix, "TANDRIKS", versioned_and_machine});
    run.exec_prefixes.add({standard_exec_prefix, "TANDRIKS", versioned_and_machine});
    run.startfile_prefixes.add({standard_exec_prefix, "TANDRIKS", versioned_only});
  }
  // The four ".." undo the last four directories. If machine_suffix is "M/V/", then
  // "/usr/lib/yrc/M/V/../../../../" leads back to "/usr/", and the machine's own bin and lib lie
  // below that.
  const std::string tools = concat(run.yrc_exec_prefix.value_or(standard_exec_prefix),
                                   machine_suffix, "../../../../", just_machine_suffix);
  run.exec_prefixes.add({tools + "bin/", "TANDRIKS"});
  run.startfile_prefixes.add(
      {.prefix = tools + "lib/", .component = "TANDRIKS", .os_multilib = true});
}

// Output to stdout is buffered, so a failed write may come to light only at the flush; its result
// therefore decides the exit status.
[[noreturn]] void print_and_exit(const std::string &text) {
  std::fputs(text.c_str(), stdout);
  xexit(std::fflush(stdout) == 0 ? 0 : 1);
}

// Changes the table it is given by adding the extra specs, which is harmless as its caller exits
// right after printing. The link command is not in the named list and has to be appended
// separately.
std::string dumped_specs(spec_table &specs) {
  specs.add_extra_specs();
  std::string text;
  for (const spec_entry &entry : specs.named)
    text += concat("*", entry.name, ":\n", entry.text, "\n\n");
  return concat(text, "*link_command:\n", specs.link_command, "\n\n");
}

constexpr std::pair<std::string_view, bool information_request::*> print_flags[] = {
    {"-print-search-dirs", &information_request::search_dirs},
    {"-print-multi-lib", &information_request::multi_lib},
    {"-print-multi-directory", &information_request::multi_directory},
    {"-print-sysroot", &information_request::sysroot},
    {"-print-multi-os-directory", &information_request::multi_os_directory},
    {"-print-sysroot-headers-suffix", &information_request::sysroot_headers_suffix},
};

/// The specs need not mention these.
constexpr std::string_view always_valid_switches[] = {"save-temps", "static-libyrc",
                                                      "shared-libyrc", "pipe", "static-libdostrel"};

// Walks the words once, sorting each into the driver's state, and then settles what depends on the
// whole command line. It owns its copy of the words because take_switch rewrites some of them. The
// driver and the hooks are held by reference and must outlive it.
class option_reader {
public:
  option_reader(driver &run, argument_list words, const language_hooks &hooks)
      : run_(run), words_(std::move(words)), hooks_(hooks) {}

  // The order of the takers matters: each returns false for a word it does not know, and what none
  // of them claims becomes a switch for the specs. An option that takes the next word moves index_
  // itself, so the loop then steps past that argument.
  void read() {
    for (; index_ < words_.size(); ++index_) {
      const std::string &word = words_[index_];
      if (word.starts_with("+e"))
        run_.switches.entries.push_back({word});
      else if (word == "-" || !word.starts_with('-'))
        add_input(word, language_);
      else if (!take_question(word) && !take_forwarded(word) && !take_own_option(word))
        take_switch();
    }
    // Settled only now because -o may follow -save-temps, and a later switch can replace an
    // earlier one.
    settle_saved_files();
    settle_debug_comparison();
    settle_inputs();
  }

private:
  /// Each option that takes the next word has a message of its own for when there is none.
  const std::string &next_word(const char *missing_message) {
    // Messages go through "%s" so that a percent sign in a translation is not read as a format.
    if (++index_ == words_.size()) fatal("%s", missing_message);
    return words_[index_];
  }

  // Linker arguments come through here too, with the language "*", which keeps their place among
  // the object files. The name may view a temporary, so it is copied at once.
  void add_input(std::string_view name, std::optional<std::string> language) {
    run_.infiles.push_back({std::string(name), std::move(language)});
    language_is_unused_ = false;
  }

  bool take_question(std::string_view word) {
    if (word == "-dumpspecs") {
      if (verbose_flag) notice(_("Using built-in specs.\n"));
      print_and_exit(dumped_specs(run_.specs));
    }
    if (word == "-dumpversion") print_and_exit(KALDRUNEX_VERSION "\n");
    if (word == "-dumpmachine") print_and_exit(KALDRUNEX_TARGET "\n");
    for (auto [option, flag] : print_flags)
      if (word == option) return run_.print.*flag = true;

    if (word == "-print-libyrc-file-name")
      run_.print.file_name = "libyrc.a";
    else if (consume(word, "-print-file-name="))
      run_.print.file_name = word;
    else if (consume(word, "-print-prog-name="))
      run_.print.prog_name = word;
    else
      return false;
    return true;
  }

  /// The options that are only carried to another program.
  bool take_forwarded(std::string_view word) {
    // Captures word by reference and so sees it after consume has cut the prefix: "-Wa,-x,-y" adds
    // "-x" and "-y".
    auto add_pieces = [&](argument_list &list) {
      for (std::string_view piece : split(word, ',')) list.emplace_back(piece);
    };
    if (consume(word, "-Wa,"))
      add_pieces(run_.assembler_options);
    else if (consume(word, "-Wp,"))
      add_pieces(run_.preprocessor_options);
    else if (consume(word, "-Wl,"))
      std::ranges::for_each(split(word, ','),
                            [&](std::string_view piece) { add_input(piece, "*"); });
    else if (word == "-Xassembler")
      run_.assembler_options.push_back(next_word(_("argument to '-Xassembler' is missing")));
    else if (word == "-Xpreprocessor")
      run_.preprocessor_options.push_back(next_word(_("argument to '-Xpreprocessor' is missing")));
    else if (word == "-Xlinker")
      add_input(next_word(_("argument to '-Xlinker' is missing")), "*");
    else if (word.starts_with("-l"))
      add_input(word == "-l" ? "-l" + next_word(_("argument to '-l' is missing")) : word, "*");
    else
      return false;
    return true;
  }

  /// The options that no spec sees.
  bool take_own_option(std::string_view word) {
    if (word == "-pass-exit-codes") {
      pass_exit_codes = true;
    } else if (word == "-specs" || word.starts_with("-specs=")) {
      if (word == "-specs=") fatal(_("argument to '-specs=' is missing"));
      run_.user_spec_files.emplace_back(
          consume(word, "-specs=") ? word : next_word(_("argument to '-specs' is missing")));
    } else if (word == "-time") {
      run_.report_times = true;
    } else if (consume(word, "-time=")) {
      // Mode "ae" appends to earlier timings and closes the file in programs the driver executes.
      run_.times_file = open_stream(std::string(word), "ae");
    } else if (word == "-wrapper") {
      run_.wrapper = next_word(_("argument to '-wrapper' is missing"));
    } else if (word == "-###") {
      run_.verbose_only = verbose_flag = true;
    } else if (consume(word, "--sysroot=")) {
      run_.system_root = word;
    } else if (consume(word, "-x")) {
      language_ = word.empty() ? next_word(_("argument to '-x' is missing")) : word;
      // "-x none" returns to choosing the language by file suffix.
      if (language_ == "none") language_.reset();
      language_is_unused_ = true;
    } else {
      return word == "-no-canonical-prefixes";
    }
    return true;
  }

  void take_switch() {
    std::string &word = words_[index_];
    if (chooses_other_driver(word))
      fatal(_("'-%c' must come at the start of the command line"), word[1]);
    // Both short forms are rewritten to the one with "=", the only one obey handles. The negative
    // form leaves empty options, which still count as given and so override YRC_COMPARE_DEBUG.
    if (word == "-fno-compare-debug") word = "-fcompare-debug=";
    if (word == "-fcompare-debug") word = "-fcompare-debug=-gtoggle";
    if (word == "-B" && index_ + 1 == words_.size()) fatal(_("argument to '-B' is missing"));

    run_.switches.add(words_, index_, run_.specs["switches_need_spaces"]);
    switch_entry &added = run_.switches.entries.back();
    added.validated =
        added.text.starts_with('B') || std::ranges::count(always_valid_switches, added.text);
    obey(added.text, added.argument);
  }

  /// What the driver itself makes of a switch.
  void obey(std::string_view text, const std::optional<std::string> &argument) {
    // With |= a later switch cannot clear what an earlier one has set.
    verbose_flag |= text == "v";
    run_.have_c |= text == "c" || text == "S" || text == "E";
    run_.combine |= text == "combine";
    run_.use_pipes |= text == "pipe";
    run_.compare_debug.second_only |= text == "fcompare-debug-second";
    run_.print.compiler_help |= text.starts_with("fhelp=");

    if (text == "o") {
      run_.have_o = true;
      output_name_ = argument.value_or("");
    } else if (text == "fversion") {
      ask_every_program(run_.print.version, "--version");
    } else if (text == "fhelp") {
      ask_every_program(run_.print.help, "--help");
    } else if (text == "ftarget-help") {
      ask_every_program(run_.print.target_help, "--target-help");
    } else if (consume(text, "fcompare-debug=")) {
      debug_options_ = text;
    } else if (text == "save-temps") {
      choose_saved_files("cwd");
    } else if (consume(text, "save-temps=")) {
      choose_saved_files(text);
    } else if (consume(text, 'B')) {
      add_user_prefix(argument.value_or(std::string(text)));
    }
  }

  void ask_every_program(bool &request, const char *option) {
    request = true;
    if (hooks_.only_preprocesses) run_.preprocessor_options.push_back(option);
    run_.assembler_options.push_back(option);
    run_.linker_options.push_back(option);
  }

  void choose_saved_files(std::string_view place) {
    run_.save_temps = true;
    saves_beside_output_ = place == "obj" || place == "object";
    if (!saves_beside_output_ && place != "cwd")
      fatal(_("'%s' is an unknown -save-temps option"), words_[index_].c_str());
  }

  void add_user_prefix(std::string prefix) {
    // A prefix need not be a directory: "-Btools/my-" can stand for the start of a file name, so
    // the slash is added only if the directory exists.
    if (!prefix.ends_with('/') && is_directory(prefix)) prefix += '/';
    for (prefix_search_list *list :
         {&run_.exec_prefixes, &run_.startfile_prefixes, &run_.include_prefixes})
      list->add({.prefix = prefix, .from_option = true});
  }

  void settle_saved_files() {
    if (saves_beside_output_) run_.save_temps_prefix = without_extension(output_name_);
    // exchange turns pipes off and reports whether they were on, so the warning appears only when
    // both options were given.
    if (run_.save_temps && std::exchange(run_.use_pipes, false))
      error(_("warning: -pipe ignored because -save-temps specified"));
  }

  void settle_debug_comparison() {
    const char *variable = std::getenv("YRC_COMPARE_DEBUG");
    if (std::string_view wish = variable ? variable : "";
        !debug_options_ && !wish.empty() && wish != "0") {
      // A value starting with '-' is taken as the options themselves; another, such as "1", means
      // -gtoggle. Unset, empty and "0" leave the comparison off.
      debug_options_ = wish.starts_with('-') ? wish : "-gtoggle";
      // Added as a switch so that specs testing fcompare-debug=*, such as invoke_as, see it as if
      // it had been typed.
      run_.switches.entries.push_back({"fcompare-debug=" + *debug_options_});
    }
    run_.compare_debug.options = debug_options_.value_or("");
    if (!run_.compare_debug.options.empty())
      run_.compare_debug.current = debug_comparison::pass::first;
  }

  /// "file@offset" names a part of a file.
  bool is_missing(const input_file_entry &input) {
    if (input.is_linker_argument() || input.name == "-" || access(input.name.c_str(), F_OK) == 0)
      return false;
    // The search starts at 1, so a leading '@' belongs to the name. For "a.o@64" the file tested
    // is "a.o".
    const std::string file = input.name.substr(0, input.name.find('@', 1));
    if (access(file.c_str(), F_OK) == 0) return false;
    perror_with_name(file);
    ++run_.error_count;
    return true;
  }

  void settle_inputs() {
    // Every missing file is reported and counted before the run goes on, not just the first.
    std::erase_if(run_.infiles, [&](const input_file_entry &input) { return is_missing(input); });
    if (language_ && language_is_unused_)
      error(_("warning: '-x %s' after last input file has no effect"), language_->c_str());
    const information_request &print = run_.print;
    if (print.help || print.version || print.target_help || print.compiler_help) {
      // Gives the C compiler something to run for, so that it can print its part of the help. This
      // comes after the check for missing files, which would otherwise reject the name.
      run_.infiles = {{"help-dummy", "c"}};
      run_.added_libraries = 0;
    }
  }

  driver &run_;
  argument_list words_;
  const language_hooks &hooks_;
  size_t index_ = 1;
  std::optional<std::string> language_;
  bool language_is_unused_ = false;
  std::string output_name_;
  bool saves_beside_output_ = false;
  // Empty optional and empty string differ: the first means no word on the subject, the second an
  // explicit refusal.
  std::optional<std::string> debug_options_;
};

}  // namespace

// The steps depend on their order. Another driver must get the words untranslated, so that test
// comes first. Relocation needs the program's own path and sets yrc_exec_prefix, which the
// standard prefixes consult. The reader comes last, since it takes the words over.
void process_command(driver &run, argument_list arguments, const language_hooks &hooks) {
  if (arguments.size() > 1 && chooses_other_driver(arguments[1])) run_other_driver(arguments);
  arguments = translate_long_options(arguments);
  add_relocated_prefixes(run, arguments);
  if (hooks.rewrite_arguments) run.added_libraries = hooks.rewrite_arguments(arguments);
  add_standard_prefixes(run);
  option_reader(run, std::move(arguments), hooks).read();
}
