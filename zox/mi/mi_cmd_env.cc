// The program's working directory, search paths and terminal.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "zox/cli/commands.h"
#include "zox/mi/mi_cmds.h"
#include "zox/mi/mi_out.h"
#include "zox/output/ui_out.h"
#include "zox/run/infcmd.h"
#include "zox/run/inferior.h"
#include "zox/symtab/source.h"

namespace {

/// PATH as the debugger found it at start-up.
std::string orig_path;

void env_execute_cli_command(std::string_view command, const std::string *argument) {
  std::string text(command);
  if (argument) (text += ' ') += *argument;
  execute_command(text, false);
}

/// Whether "-r" was given, and the directories after it.
struct reset_and_directories {
  bool reset = false;
  std::span<const std::string> directories;
};

reset_and_directories read_reset_option(std::string_view prefix,
                                        std::span<const std::string> argv) {
  static constexpr mi_opt options[] = {{"r", 0, false}};
  reset_and_directories result;
  int optind = 0;
  const std::string *optarg;
  while (mi_getopt(prefix, argv, options, optind, optarg) >= 0) result.reset = true;
  result.directories = argv.subspan(optind);
  return result;
}

/// Puts the directories in front of the path, the first one foremost.
void prepend_directories(std::span<const std::string> directories, std::string &path) {
  // Goes backwards because each call puts one directory in front of what is there: "/a" and "/b"
  // before "/c" give "/b:/c", then "/a:/b:/c". Empty names are skipped.
  for (auto directory = directories.rbegin(); directory != directories.rend(); ++directory) {
    if (!directory->empty()) add_path(*directory, path, false);
  }
}

}  // namespace

void mi_cmd_env_cd(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_env_cd: Usage DIRECTORY"));
  env_execute_cli_command("cd", &argv[0]);
}

void mi_cmd_env_pwd(std::string_view, std::span<const std::string> argv) {
  if (!argv.empty()) error(_("mi_cmd_env_pwd: No arguments required"));
  // Below version 2 the answer is whatever the CLI command prints; from version 2 on it is a named
  // field. The path and dir commands split on the same test.
  if (mi_version(uiout) < 2) return env_execute_cli_command("pwd", nullptr);
  char zox_dirbuf[1024];
  if (!getcwd(zox_dirbuf, sizeof zox_dirbuf)) {
    error(_("mi_cmd_env_pwd: error finding name of working directory: %s"), safe_strerror(errno));
  }
  ui_out_field_string(uiout, "cwd", zox_dirbuf);
}

void mi_cmd_env_path(std::string_view, std::span<const std::string> argv) {
  dont_repeat();
  if (mi_version(uiout) < 2) {
    // Runs one CLI command for each argument, the last argument first, matching the order in
    // prepend_directories. Options are not parsed on this branch, so "-r" has no special meaning
    // here.
    for (auto arg = argv.rbegin(); arg != argv.rend(); ++arg)
      env_execute_cli_command("path", &*arg);
    return;
  }
  const auto [reset, directories] = read_reset_option("mi_cmd_env_path", argv);
  inferior_environ &environment = current_inferior()->environment;
  // Without "-r" the base is the PATH in the program's environment, or empty if it has none; "-r"
  // alone restores the start-up path. The result is stored in the program's environment, not in
  // the debugger's own.
  std::string path = reset ? orig_path : std::string(environment.get("PATH").value_or(""));
  prepend_directories(directories, path);
  environment.set("PATH", path);
  ui_out_field_string(uiout, "path", path);
}

void mi_cmd_env_dir(std::string_view, std::span<const std::string> argv) {
  dont_repeat();
  if (mi_version(uiout) < 2) {
    for (auto arg = argv.rbegin(); arg != argv.rend(); ++arg) env_execute_cli_command("dir", &*arg);
    return;
  }
  const auto [reset, directories] = read_reset_option("mi_cmd_env_dir", argv);
  // The reset must come first, or it would discard the directories just added.
  if (reset) init_source_path();
  prepend_directories(directories, source_path);
  ui_out_field_string(uiout, "source-path", source_path);
  // Cached source information may rest on the old path, so it is dropped once the new one stands.
  forget_cached_source_info();
}

void mi_cmd_inferior_tty_set(std::string_view, std::span<const std::string> argv) {
  set_inferior_io_terminal(argv.empty() ? std::string_view() : std::string_view(argv[0]));
}

void mi_cmd_inferior_tty_show(std::string_view, std::span<const std::string> argv) {
  if (!mi_valid_noargs("mi_cmd_inferior_tty_show", argv))
    error(_("mi_cmd_inferior_tty_show: Usage: No args"));
  // With no terminal set the command succeeds and prints no field.
  if (std::optional<std::string> terminal = get_inferior_io_terminal())
    ui_out_field_string(uiout, "inferior_tty_terminal", *terminal);
}

void _initialize_mi_cmd_env() {
  // Copied into a string once, so that "-r" restores this value whatever happens to the
  // environment later. An unset PATH is kept as empty, since a std::string must not be built from
  // a null pointer.
  const char *path = std::getenv("PATH");
  orig_path = path ? path : "";
}
