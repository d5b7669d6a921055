// The commands that change what the program's next run receives: its environment and the
// search path in it.

#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/help.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/symtab/source.h"

namespace {

// Lets the user inspect and edit the environment kept in the current inferior, which is separate
// from the debugger's own. Setting a variable splits one argument text into name and value, while
// the unset and show commands take their whole argument as the name. The path command is an edit
// of the PATH entry in that same environment, so its result also appears in the plain environment
// listing. The registration function at the end ties each handler to its command list.
bool blank(char c) { return c == ' ' || c == '\t'; }

// Accepts "VAR=VALUE", "VAR = VALUE" and "VAR VALUE". The first '=' separates unless a space comes
// before it; blanks around the separator are dropped, while those at the end of the value stay.
void set_environment_command(std::string_view arg, bool) {
  if (arg.empty()) error_no_arg("environment variable and value");
  const std::size_t equals = arg.find('=');
  std::size_t space = arg.find(' ');
  std::size_t separator;
  if (space != std::string_view::npos && (equals == std::string_view::npos || space < equals)) {
    std::size_t after = space;
    while (after < arg.size() && arg[after] == ' ') ++after;
    // In "FOO = bar" the space is at 3 and the next non-space, at 4, is '=', so 4 is the
    // separator.
    if (after < arg.size() && arg[after] == '=') {
      separator = after;
    } else if (equals == std::string_view::npos) {
      separator = space;
    } else {
      // The '=' belongs to the value here: in "FOO bar=baz" `after` is 4, so the separator is the
      // space at 3 and the value is "bar=baz".
      separator = after - 1;
    }
  } else {
    // This is npos when the text has neither a space nor '='; the whole text is then the name and
    // the value stays empty.
    separator = equals;
  }
  // Catches a missing name, as in "=bar".
  if (separator == 0) error_no_arg("environment variable to set");
  std::string_view name = arg.substr(0, separator);
  while (!name.empty() && blank(name.back())) name.remove_suffix(1);
  std::string_view value;
  if (separator != std::string_view::npos) {
    value = arg.substr(separator + 1);
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  }
  // The variable is still stored, as "NAME=", which differs from removing it: environment_info
  // then shows an empty value instead of "not defined".
  if (value.empty()) {
    printf_filtered(_("Setting environment variable \"%s\" to null value.\n"), c_str(name));
  }
  current_inferior()->environment.set(name, value);
}

// Without a name it clears everything, and asks first only when the command came from the
// terminal.
void unset_environment_command(std::string_view arg, bool from_tty) {
  if (arg.empty()) {
    if (from_tty && !query(_("Delete all environment variables? "))) return;
    current_inferior()->environment.clear();
    return;
  }
  current_inferior()->environment.unset(arg);
}

void environment_info(std::string_view arg, bool) {
  const inferior_environ &environment = current_inferior()->environment;
  if (arg.empty()) {
    for (const std::string &entry : environment.vector()) {
      puts_filtered(entry);
      puts_filtered("\n");
    }
    return;
  }
  if (const std::optional<std::string_view> value = environment.get(arg)) {
    puts_filtered(arg);
    puts_filtered(" = ");
    puts_filtered(*value);
    puts_filtered("\n");
  } else {
    puts_filtered("Environment variable \"");
    puts_filtered(arg);
    puts_filtered("\" not defined.\n");
  }
}

void path_info(std::string_view, bool) {
  puts_filtered(_("Executable and object file path: "));
  puts_filtered(current_inferior()->environment.get("PATH").value_or(""));
  puts_filtered("\n");
}

void path_command(std::string_view dirs, bool from_tty) {
  dont_repeat();
  inferior_environ &environment = current_inferior()->environment;
  // A copy is needed: get returns a view into the entry that the set below replaces. An undefined
  // PATH starts out as empty text.
  std::string path(environment.get("PATH").value_or(""));
  mod_path(dirs, path);
  environment.set("PATH", path);
  // Shows the resulting path only to a user at the terminal.
  if (from_tty) path_info({}, from_tty);
}

// Shared tail of the help for "path" and "paths".
const char path_help[] =
    "This path is equivalent to the $PATH shell variable.  It is a list of\n"
    "directories, separated by colons.  These directories are searched to find\n"
    "fully linked executable files and separately compiled object files as needed.";

}  // namespace

/// The environment commands; part of the execution commands' start-up.
void register_environment_commands() {
  cmd_element *c =
      add_cmd("environment", class_none, environment_info,
              _("The environment to give the program, or one variable's value.\n"
                "With an argument VAR, prints the value of environment variable VAR to\n"
                "give the program being debugged.  With no arguments, prints the entire\n"
                "environment to be given to the program."),
              showlist);
  set_cmd_completer(c, noop_completer);
  // The word "unset" goes into cmdlist, while its subcommands live in unsetlist, where the next
  // registration puts "environment".
  add_prefix_cmd(
      "unset", class_none,
      list_subcommands("\"unset\" must be followed by the name of an unset subcommand.\n",
                       unsetlist, "unset "),
      _("Complement to certain \"set\" commands."), unsetlist, "unset ", unknown_words::refuse,
      cmdlist);
  c = add_cmd("environment", class_running, unset_environment_command,
              _("Cancel environment variable VAR for the program.\n"
                "This does not affect the program until the next \"run\" command."),
              unsetlist);
  set_cmd_completer(c, noop_completer);
  c = add_cmd("environment", class_running, set_environment_command,
              _("Set environment variable value to give the program.\n"
                "Arguments are VAR VALUE where VAR is variable name and VALUE is value.\n"
                "VALUES of environment variables are uninterpreted strings.\n"
                "This does not affect the program until the next \"run\" command."),
              setlist);
  set_cmd_completer(c, noop_completer);
  c = add_com("path", class_files, path_command,
              std::string(_("Add directory DIR(s) to beginning of search path for object files.\n"
                            "$cwd in the path means the current working directory.\n")) +
                  path_help);
  set_cmd_completer(c, filename_completer);
  add_cmd("paths", class_none, path_info,
          std::string(_("Current search path for finding object files.\n"
                        "$cwd in the path means the current working directory.\n")) +
              path_help,
          showlist);
}
