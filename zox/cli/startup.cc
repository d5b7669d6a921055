// Start-up: everything between `main` and the first prompt.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "pallum/char_class.h"
#include "pallum/config.h"
#include "pallum/files.h"
#include "pallum/process.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/internal_problem.h"
#include "zox/base/options.h"
#include "zox/cli/command_line.h"
#include "zox/cli/commands.h"
#include "zox/cli/execution.h"
#include "zox/cli/history.h"
#include "zox/cli/input.h"
#include "zox/cli/interpreter.h"
#include "zox/cli/registration.h"
#include "zox/cli/script.h"
#include "zox/cli/session.h"
#include "zox/output/printing.h"
#include "zox/run/infcmd.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"
#include "zox/target/exec.h"

namespace {

/// Where a directory of the installation is, now that the installation may have been moved.
std::string relocate_directory(const char *configured) {
  std::optional<std::string> moved =
      make_relative_prefix(zox_program_name, KALDRUNEX_PREFIX "/bin", configured);
  std::error_code ignored;
  return lrealpath(moved && std::filesystem::is_directory(*moved, ignored) ? *moved : configured);
}

void find_directories() {
  std::error_code failure;
  current_directory = std::filesystem::current_path(failure);
  if (failure) {
    fprintf_unfiltered(zox_stderr, _("%s: warning: error finding working directory: %s\n"),
                       zox_program_name.c_str(), safe_strerror(failure.value()));
  }
  debug_file_directory = relocate_directory(KALDRUNEX_PREFIX "/lib/debug");
  zox_datadir = relocate_directory(KALDRUNEX_PREFIX "/share/x86_64/zox");
}

void print_banner(bool reading_symbols) {
  print_zox_version(zox_stdout);
  if (reading_symbols) puts_filtered("..");
  wrap_here("");
  puts_filtered("\n");
  zox_flush(zox_stdout);
}

/// The first version of the machine interface has the banner as plain text, before any record.
void install_interpreter(const startup_options &options) {
  const char *name = options.interpreter.c_str();
  const bool banner_first = options.interpreter == "mi1";
  if (!options.quiet && banner_first) print_banner(options.symbol_file.has_value());

  interp *interpreter = interp_lookup(name);
  if (!interpreter) error(_("Interpreter `%s' unrecognized"), name);
  if (!interp_set(interpreter, true)) {
    fprintf_unfiltered(zox_stderr, _("Interpreter `%s' failed to initialize.\n"), name);
    exit_debugger(EXIT_FAILURE);
  }
  if (!options.quiet && !banner_first) print_banner(options.symbol_file.has_value());
}

/// Runs one step of start-up, whose failure is printed and does not stop the next.
bool catch_command_errors(cmd_cfunc *command, std::string_view args, bool from_tty) {
  return catch_errors([&] { command(args, from_tty); });
}

/// The working directory may be anybody's, and an init file can run any command.
void read_local_init_file(const std::string &name) {
  struct stat status;
  if (stat(name.c_str(), &status) != 0) return;
  if (status.st_uid != geteuid() && status.st_uid != 0) {
    warning(_("Not reading ./%s, which belongs to another user."), name.c_str());
  } else if (status.st_mode & S_IWOTH) {
    warning(_("Not reading ./%s, which anybody can write to."), name.c_str());
  } else {
    catch_command_errors(source_script, name, false);
  }
}

void open_program(const startup_options &options, bool from_tty) {
  const bool exec_opened =
      options.exec_file && catch_command_errors(exec_file_attach, *options.exec_file, from_tty);
  if (options.symbol_file && (exec_opened || options.symbol_file != options.exec_file)) {
    catch_command_errors(symbol_file_add_main, *options.symbol_file, from_tty);
  }
}

void open_process_or_core(const startup_options &options, bool from_tty) {
  if (options.core_file && options.pid) {
    error(_("Can't attach to process and specify a core file at the same time."));
  }
  if (options.core_file) catch_command_errors(core_file_command, *options.core_file, from_tty);
  if (options.pid) catch_command_errors(attach_command, *options.pid, from_tty);
  if (const auto &operand = options.pid_or_core) {
    const bool attached =
        is_digit(char_at(*operand, 0)) && catch_command_errors(attach_command, *operand, from_tty);
    if (!attached) catch_command_errors(core_file_command, *operand, from_tty);
  }
}

void carry_out(const startup_options &options, const init_files &files) {
  const bool from_tty = !options.batch;
  if (files.home && !options.inhibit_zoxinit)
    catch_command_errors(source_script, *files.home, false);
  if (options.start_directory) catch_command_errors(cd_command, *options.start_directory, false);
  for (const std::string &directory : options.source_directories) {
    catch_command_errors(directory_switch, directory, false);
  }
  open_program(options, from_tty);
  open_process_or_core(options, from_tty);
  if (options.tty) set_inferior_io_terminal(*options.tty);

  warning_pre_print = _("warning: ");
  if (files.local && !options.inhibit_zoxinit) read_local_init_file(*files.local);
  for (const startup_command &command : options.commands) {
    handle_ready_target_events();
    catch_command_errors(command.is_file ? source_script : execute_command, command.text, from_tty);
  }
}

void report_startup_costs(long time_at_start) {
  if (display_time) {
    const long used = get_run_time() - time_at_start;
    printf_unfiltered(_("Startup time: %ld.%06ld\n"), used / 1'000'000, used % 1'000'000);
  }
  if (display_space)
    printf_unfiltered(_("Startup size: data size %ld\n"), static_cast<long>(heap_growth()));
}

[[noreturn]] void captured_main(int argc, char **argv) {
  const long time_at_start = get_run_time();
  zox_program_name = argc > 0 ? argv[0] : "zox";
  xmalloc_set_program_name("zox");
  report_exhausted_memory_as_internal_error();
  bind_message_domain("zox");
  find_directories();

  const startup_options options = parse_command_line(argc, argv);
  set_standard_streams(console_streams());
  zox_init();
  if (options.program_arguments) set_inferior_args_vector(*options.program_arguments);

  const init_files files = get_init_files();
  if (options.print_version || options.print_help) {
    options.print_version ? print_banner(false) : print_usage(files);
    exit_debugger(EXIT_SUCCESS);
  }

  install_interpreter(options);
  carry_out(options, files);
  init_history();
  if (options.batch) quit_force("", false);
  report_startup_costs(time_at_start);

  for (;;) {
    catch_errors([] {
      current_interp_command_loop();
      quit_command("", instream == stdin);
    });
  }
}

}  // namespace

void zox_main(int argc, char **argv) {
  catch_errors([&] { captured_main(argc, argv); });
  exit_debugger(EXIT_FAILURE);
}
