// The commands that deal with the host: "pwd", "cd", "shell" and "make".

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "pallum/files.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/base/paths.h"
#include "zox/cli/completion.h"
#include "zox/cli/registration.h"
#include "zox/cli/session.h"
#include "zox/output/printing.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"

namespace {

constexpr int status_cannot_execute = 127;

void pwd_command(std::string_view args, bool) {
  if (!args.empty()) error(_("The \"pwd\" command does not take an argument: %s"), c_str(args));
  std::error_code failure;
  const std::string actual = std::filesystem::current_path(failure);
  if (failure)
    error(_("Error finding name of working directory: %s"), safe_strerror(failure.value()));

  if (actual == current_directory) {
    printf_unfiltered(_("Working directory %s.\n"), current_directory.c_str());
  } else {
    printf_unfiltered(_("Working directory %s\n (canonically %s).\n"), current_directory.c_str(),
                      actual.c_str());
  }
}

/// Removes "." and ".." from an absolute path by its spelling alone. A ".." at the root stays.
std::string simplify_path(std::string_view path) {
  std::vector<std::string_view> kept;
  for (std::string_view component : split(path, '/')) {
    if (component.empty() || component == ".") continue;
    if (component == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else {
      kept.push_back(component);
    }
  }
  return "/" + join(kept, "/");
}

[[noreturn]] void become_shell(const std::string &command) {
  const char *shell = std::getenv("SHELL");
  if (!shell) shell = "/bin/sh";
  if (command.empty()) {
    execl(shell, lbasename(shell), nullptr);
  } else {
    execl(shell, lbasename(shell), "-c", command.c_str(), nullptr);
  }
  fprintf_unfiltered(zox_stderr, _("Cannot execute %s: %s\n"), shell, safe_strerror(errno));
  zox_flush(zox_stderr);
  _exit(status_cannot_execute);
}

void make_command(std::string_view args, bool from_tty) {
  shell_escape(args.empty() ? "make" : concat("make ", args), from_tty);
}

}  // namespace

void cd_command(std::string_view args, bool from_tty) {
  dont_repeat();
  if (args.empty()) error_no_arg(_("new working directory"));
  const std::string directory = tilde_expanded(args);
  if (chdir(directory.c_str()) < 0) perror_with_name(directory);

  current_directory = simplify_path(
      is_absolute_path(directory) ? directory : concat(current_directory, "/", directory));
  forget_cached_source_info();
  if (from_tty) pwd_command("", from_tty);
}

void shell_escape(std::string_view command, bool) {
  wrap_here("");
  zox_flush(zox_stdout);
  zox_flush(zox_stderr);
  const pid_t child = fork();
  if (child < 0) error(_("Fork failed"));
  if (child == 0) become_shell(std::string(command));
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) poll_immediate_quit();
}

void register_shell_commands() {
  add_com("pwd", class_files, pwd_command,
          _("Print working directory.  This is used for your program as well."));
  set_cmd_completer(
      add_com("cd", class_files, cd_command,
              _("Set working directory to DIR for debugger and program being debugged.\n"
                "The change does not take effect for the program being debugged\n"
                "until the next time it is started.")),
      filename_completer);
  set_cmd_completer(add_com("shell", class_support, shell_escape,
                            _("Execute the rest of the line as a shell command.\n"
                              "With no arguments, run an inferior shell.")),
                    filename_completer);
  set_cmd_completer(add_com("make", class_support, make_command,
                            _("Run the ``make'' program using the rest of the line as arguments.")),
                    filename_completer);
  if (xdb_commands) add_com_alias("!", "shell", class_support, alias_kind::listed);
}
