#include "zox/cli/command_line.h"

#include <getopt.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <span>

#include "pallum/config.h"
#include "pallum/files.h"
#include "zox/base/options.h"
#include "zox/base/scanning.h"
#include "zox/cli/script.h"
#include "zox/output/printing.h"

extern const char zox_usage_text[];

namespace {

[[noreturn]] void usage_error(const char *format) {
  fprintf_unfiltered(zox_stderr, format, zox_program_name.c_str());
  exit_debugger(EXIT_FAILURE);
}

void set_number(int &variable, std::string_view text, const char *complaint) {
  if (std::string_view rest = text; std::optional<LONGEST> number = consume_integer(rest, 0)) {
    variable = static_cast<int>(*number);
  } else {
    fprintf_unfiltered(zox_stderr, complaint, c_str(text));
  }
}

struct option_row {
  std::vector<const char *> names;
  int argument;
  std::function<void()> apply;  ///< Finds its argument in `optarg`.
};

std::vector<option_row> option_table(startup_options &options) {
  auto turn_on = [](bool &flag) { return [&flag] { flag = true; }; };
  auto store = [](auto &text) { return [&text] { text = optarg; }; };
  return {
      {{"tui"}, no_argument, [] { usage_error(_("%s: TUI mode is not supported\n")); }},
      {{"xdb"}, no_argument, turn_on(xdb_commands)},
      {{"dbx"}, no_argument, turn_on(dbx_commands)},
      {{"readnow", "r"}, no_argument, turn_on(readnow_symbol_files)},
      {{"quiet", "q", "silent"}, no_argument, turn_on(options.quiet)},
      {{"nx", "n"}, no_argument, turn_on(options.inhibit_zoxinit)},
      {{"batch-silent"}, no_argument, [&] { options.batch = batch_silent = true; }},
      {{"batch"}, no_argument, turn_on(options.batch)},
      {{"epoch"}, no_argument, turn_on(epoch_interface)},
      {{"fullname", "f"}, no_argument, [] { annotation_level = 1; }},
      {{"annotate"}, required_argument, [] { annotation_level = leading_int(optarg); }},
      {{"help"}, no_argument, turn_on(options.print_help)},
      {{"se"}, required_argument, [&] { options.symbol_file = options.exec_file = optarg; }},
      {{"symbols", "s"}, required_argument, store(options.symbol_file)},
      {{"exec", "e"}, required_argument, store(options.exec_file)},
      {{"core", "c"}, required_argument, store(options.core_file)},
      {{"pid", "p"}, required_argument, store(options.pid)},
      {{"command", "x"},
       required_argument,
       [&] {
         options.commands.push_back({true, optarg});
       }},
      {{"eval-command", "ex"},
       required_argument,
       [&] {
         options.commands.push_back({false, optarg});
       }},
      {{"version"}, no_argument, turn_on(options.print_version)},
      {{"ui", "interpreter", "i"}, required_argument, store(options.interpreter)},
      {{"directory", "d"},
       required_argument,
       [&] { options.source_directories.push_back(optarg); }},
      {{"cd"}, required_argument, store(options.start_directory)},
      {{"tty"}, required_argument, store(options.tty)},
      {{"baud", "b"},
       required_argument,
       [] { set_number(baud_rate, optarg, _("warning: could not set baud rate to `%s'.\n")); }},
      {{"nw", "nowindows"}, no_argument, [&] { options.interpreter = "console"; }},
      {{"w", "windows"}, no_argument, [] { /* There is no window interface. */ }},
      {{"statistics"}, no_argument, [] { display_time = display_space = true; }},
      {{"write"}, no_argument, turn_on(write_files)},
      {{"args"}, no_argument, [&] { options.program_arguments.emplace(); }},
      {{"l"},
       required_argument,
       [] {
         set_number(remote_timeout, optarg, _("warning: could not set timeout limit to `%s'.\n"));
       }},
      {{"return-child-result"}, no_argument, turn_on(return_child_result)},
  };
}

/// Applies the options, and returns the arguments that are none.
std::span<char *> read_options(int argc, char **argv, startup_options &options) {
  constexpr int first_row_code = 256;
  const std::vector<option_row> table = option_table(options);
  std::vector<option> long_options;
  for (int row = 0; row < std::ssize(table); ++row) {
    for (const char *name : table[row].names) {
      long_options.push_back({name, table[row].argument, nullptr, first_row_code + row});
    }
  }
  long_options.push_back({});

  while (!options.program_arguments) {
    const int code = getopt_long_only(argc, argv, "", long_options.data(), nullptr);
    if (code == EOF) break;
    if (code < first_row_code) usage_error(_("Use `%s --help' for a complete list of options.\n"));
    table[code - first_row_code].apply();
  }
  return {argv + optind, argv + argc};
}

void read_operands(std::span<char *> operands, startup_options &options) {
  if (operands.empty()) {
    if (options.program_arguments)
      usage_error(_("%s: `--args' specified but no program specified\n"));
    return;
  }
  options.symbol_file = options.exec_file = operands.front();
  operands = operands.subspan(1);
  if (options.program_arguments) {
    options.program_arguments->assign(operands.begin(), operands.end());
    return;
  }

  if (!operands.empty() && !options.pid && !options.core_file) {
    options.pid_or_core = operands.front();
    operands = operands.subspan(1);
  }
  if (!operands.empty()) {
    fprintf_unfiltered(zox_stderr, _("Excess command line arguments ignored. (%s%s)\n"),
                       operands.front(), operands.size() > 1 ? " ..." : "");
  }
}

bool exists(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

}  // namespace

startup_options parse_command_line(int argc, char **argv) {
  startup_options options;
  read_operands(read_options(argc, argv, options), options);
  if (options.batch) options.quiet = true;
  return options;
}

init_files get_init_files() {
  init_files files;
  if (const char *home = std::getenv("HOME")) {
    if (std::string path = concat(home, "/", init_file_name); exists(path)) files.home = path;
  }
  if (exists(init_file_name) && !(files.home && same_file(*files.home, init_file_name))) {
    files.local = init_file_name;
  }
  return files;
}

void print_usage(const init_files &files) {
  puts_unfiltered(_(zox_usage_text));
  puts_unfiltered(
      _("\n"
        "At startup, ZOX reads the following init files and executes their commands:\n"));
  if (files.home) printf_unfiltered(_("   * user-specific init file: %s\n"), files.home->c_str());
  if (files.local) printf_unfiltered(_("   * local init file: ./%s\n"), files.local->c_str());
  puts_unfiltered(_("\n"
                    "For more information, type \"help\" from within ZOX, or consult the\n"
                    "ZOX manual.\n"));
  printf_unfiltered(_("Report bugs to \"%s\".\n"), KALDRUNEX_BUG_REPORT);
  puts_unfiltered("\n");
}
