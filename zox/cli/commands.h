// The command tables: registering commands and finding the one that a line names.
//
//   add_com("frob", class_data, frob_command, _("Frob the program.\nThe longer explanation."));
//
// Every command, prefix, alias, help class and half of a setting is one element of a sorted list.
// Registering a name again redefines the element in place, so pointers to it, its hooks and its
// aliases all stay good. The help summary is the documentation up to its first '.', ',' or newline.

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zox/base/errors.h"
#include "zox/base/scanning.h"

/// The help class under which a command is listed. The values are visible to scripts.
enum command_class : int {
  help_all_classes = -2,  ///< Asks `help_list` for the classes themselves.
  class_none = -1,        ///< Also asks `help_list` for every command.
  class_running,
  class_data,
  class_stack,
  class_files,
  class_support,
  class_status,
  class_breakpoints,
  class_tracepoints,
  class_aliases,
  class_bookmarks,
  class_obscure,
  class_maintenance,
  class_user_defined = 14,
  class_xdb_compat,
};

enum setshow_role : int { plain_cmd, set_cmd, show_cmd };

/// What a prefix command does with a word that names none of its sub-commands.
enum class unknown_words {
  refuse,           ///< An error.
  accept,           ///< The prefix's own function gets it; an ambiguous word is still an error.
  accept_ambiguous  ///< The prefix's own function gets it even if it is ambiguous.
};

/// Whether an alias is a mere abbreviation, kept out of help and completion.
enum class alias_kind { listed, abbreviation };

/// A command's body. `args` has no surrounding blanks and is empty when there are none; it is
/// followed by a NUL, so `args.data()` can be printed. `from_tty` says that the user typed the
/// command and wants confirmations.
using cmd_cfunc = void(std::string_view args, bool from_tty);
using command_function = std::function<cmd_cfunc>;

/// Offers completions of a command's argument. `text` is the argument up to the cursor and `word`
/// the end of the line that each completion replaces; see "zox/cli/completion.h".
using completion_list = std::vector<std::string>;
using cmd_completer_func = completion_list(cmd_element &command, std::string_view text,
                                           std::string_view word);

/// Commands in the order of their names.
using cmd_list = std::vector<std::unique_ptr<cmd_element>>;

struct setting;

struct cmd_element {
  std::string name;
  command_class cmd_class = class_none;
  std::string doc;
  command_function func;                        ///< Empty for a help class.
  std::function<cmd_completer_func> completer;  ///< Empty for the default, which offers symbols.
  std::function<void()> destroyer;              ///< Called when the command is replaced.

  cmd_list *prefixlist = nullptr;  ///< A prefix command's sub-commands.
  std::string prefixname;          ///< The whole prefix and a blank: "set print ".
  unknown_words allow_unknown = unknown_words::refuse;

  cmd_element *cmd_pointer = nullptr;  ///< What an alias stands for.
  bool abbrev_flag = false;

  bool deprecated = false;
  bool warn_at_next_use = false;
  std::optional<std::string> replacement;

  cmd_element *prehook = nullptr;  ///< User commands that run before and after this one.
  cmd_element *posthook = nullptr;
  cmd_element *prehookee = nullptr;  ///< The commands that this one hooks.
  cmd_element *posthookee = nullptr;
  bool hook_in = false;  ///< One of this command's hooks is running.

  setshow_role type = plain_cmd;
  std::shared_ptr<setting> var;     ///< Shared by the two halves of a setting.
  std::vector<const char *> enums;  ///< The words that a set half accepts.

  /// Shared, so that a body outlives its redefinition while it runs.
  std::shared_ptr<const std::vector<script_line>> user_commands;
};

/// The command itself, or what it stands for if it is an alias.
inline cmd_element *resolve_alias(cmd_element *command) {
  while (command->cmd_pointer) command = command->cmd_pointer;
  return command;
}

extern cmd_list cmdlist, infolist;
extern cmd_list enablelist, disablelist, deletelist, enablebreaklist, togglelist, stoplist;
extern cmd_list detachlist, killlist;
extern cmd_list setlist, showlist, unsetlist;
extern cmd_list setprintlist, showprintlist, setchecklist, showchecklist;
extern cmd_list setdebuglist, showdebuglist, sethistlist, showhistlist;
extern cmd_list maintenancelist, maintenanceinfolist, maintenanceprintlist;
extern cmd_list maintenance_set_cmdlist, maintenance_show_cmdlist;

/// Adds a command to `list`, or a help class if `function` is null.
cmd_element *add_cmd(std::string_view name, command_class cmd_class, command_function function,
                     std::string_view doc, cmd_list &list);
/// Adds a top-level command.
cmd_element *add_com(std::string_view name, command_class cmd_class, command_function function,
                     std::string_view doc);
/// Adds a sub-command of "info".
cmd_element *add_info(std::string_view name, command_function function, std::string_view doc);

/// Adds a command whose sub-commands are `prefixlist`; `function` runs when none is named.
cmd_element *add_prefix_cmd(std::string_view name, command_class cmd_class,
                            command_function function, std::string_view doc, cmd_list &prefixlist,
                            std::string_view prefixname, unknown_words allow_unknown,
                            cmd_list &list);
/// The same, kept out of help and completion.
cmd_element *add_abbrev_prefix_cmd(std::string_view name, command_class cmd_class,
                                   command_function function, std::string_view doc,
                                   cmd_list &prefixlist, std::string_view prefixname,
                                   unknown_words allow_unknown, cmd_list &list);

/// The usual body of a prefix command: prints `complaint`, then lists the sub-commands.
command_function list_subcommands(const char *complaint, const cmd_list &prefixlist,
                                  const char *prefixname);

/// Makes `name` stand for the command that `oldname` (one or more words) names in `list`. If there
/// is no such command yet, does nothing and returns null.
cmd_element *add_alias_cmd(std::string_view name, std::string_view oldname, command_class cmd_class,
                           alias_kind kind, cmd_list &list);
cmd_element *add_com_alias(std::string_view name, std::string_view oldname, command_class cmd_class,
                           alias_kind kind);
cmd_element *add_info_alias(std::string_view name, std::string_view oldname, alias_kind kind);

/// Makes the command's next use print a warning that names `replacement`, if that is not null.
cmd_element *deprecate_cmd(cmd_element *command, const char *replacement);

void set_cmd_completer(cmd_element *command, std::function<cmd_completer_func> completer);

/// Whether `function` is the command's body.
bool cmd_cfunc_eq(const cmd_element *command, cmd_cfunc *function);

/// Runs the command's body, without its hooks.
void cmd_func(cmd_element *command, std::string_view args, bool from_tty);

/// Whether the character may be part of the name of a command that the user defines or completes.
constexpr bool is_command_name_char(char c) { return is_alnum(c) || c == '-' || c == '_'; }

/// The body of a command that does nothing and yet is no help class.
void not_just_help_class_command(std::string_view args, bool from_tty);

/// Keeps an empty line from repeating the running command.
void dont_repeat();

/// Makes an empty line repeat the running command with these arguments instead of its own.
void repeat_with_arguments(std::string_view args);

/// Executes one command line, hooks included.
void execute_command(std::string_view text, bool from_tty);

/// The commands of `list` whose names begin with `text`.
std::span<const std::unique_ptr<cmd_element>> commands_starting_with(const cmd_list &list,
                                                                     std::string_view text);

/// The length of the command word that starts the text; 0 when there is none.
std::size_t find_command_name_length(std::string_view text);

enum class help_classes { match, ignore };

/// How far a line's words could be followed.
struct cmd_match {
  /// The command named, aliases resolved; null if there is none or the words are ambiguous.
  cmd_element *command = nullptr;
  bool ambiguous = false;
  /// The list in which the last word was sought, and the prefix command that owns it, if any.
  const cmd_list *list = nullptr;
  cmd_element *prefix = nullptr;
};

/// Follows the words of `text` through `list` and its prefixes, consuming those it recognises.
cmd_match lookup_cmd_1(std::string_view &text, const cmd_list &list, help_classes classes);

/// Like `lookup_cmd_1`, leaving the argument in `text` and throwing for unknown and ambiguous words
/// unless they are allowed, in which case the result may be null. `cmdtype` is the prefix of
/// `list`, for messages.
cmd_element *lookup_cmd(std::string_view &text, const cmd_list &list, std::string_view cmdtype,
                        unknown_words allow_unknown, help_classes classes);

struct cmd_composition {
  cmd_element *alias = nullptr;   ///< The last alias used on the way.
  cmd_element *prefix = nullptr;  ///< The prefix command before the last word.
  cmd_element *command = nullptr;
};

/// Resolves a whole command text from the top level. A text that ends on a prefix names nothing.
std::optional<cmd_composition> lookup_cmd_composition(std::string_view text);

/// Warns, once, if the text names a deprecated command or alias.
void deprecated_cmd_warning(std::string_view text);
