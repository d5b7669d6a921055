// The commands that make, document and show user-defined commands, and "if" and "while".

#include "zox/cli/registration.h"
#include "zox/cli/script.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

struct command_name {
  cmd_list &list;
  std::string_view word;
};

cmd_list &sublist_named_by(std::string_view words) {
  std::string_view rest = words;
  cmd_element *prefix = lookup_cmd(rest, cmdlist, "", unknown_words::refuse, help_classes::ignore);
  if (!prefix->prefixlist) error(_("\"%s\" is not a prefix command."), c_str(words));
  return *prefix->prefixlist;
}

/// Splits a name into its last word and the list that the words before it lead to.
command_name validate_comname(std::string_view args) {
  if (args.empty()) error_no_arg(_("name of command to define"));
  const size_t last_word = args.find_last_of(" \t\n\v\f\r") + 1;
  const std::string_view prefix = trim_right(args.substr(0, last_word));
  command_name name{prefix.empty() ? cmdlist : sublist_named_by(prefix), args.substr(last_word)};

  std::string_view junk = name.word;
  consume_while(junk, is_command_name_char);
  if (!junk.empty()) error(_("Junk in argument list: \"%s\""), c_str(junk));
  return name;
}

cmd_element *find_by_full_name(std::string_view word, const cmd_list &list, help_classes classes) {
  std::string_view rest = word;
  cmd_element *found = lookup_cmd(rest, list, "", unknown_words::accept_ambiguous, classes);
  return found && found->name == word ? found : nullptr;
}

void confirm_redefinition(const cmd_element &existing) {
  const char *name = existing.name.c_str();
  const bool built_in =
      existing.cmd_class != class_user_defined && existing.cmd_class != class_aliases;
  const bool agreed = built_in ? query(_("Really redefine built-in command \"%s\"? "), name)
                               : query(_("Redefine command \"%s\"? "), name);
  if (!agreed) error(_("Command \"%s\" not redefined."), name);
}

struct hook_target {
  cmd_element *command = nullptr;
  bool runs_after = false;
};

hook_target find_hook_target(const command_name &name, std::string_view args) {
  std::string_view hooked = name.word;
  const bool runs_after = consume(hooked, "hookpost-");
  if (!runs_after && !consume(hooked, "hook-")) return {};

  cmd_element *command = find_by_full_name(hooked, name.list, help_classes::match);
  if (!command) {
    warning(_("Your new `%s' command does not hook any existing command."), c_str(args));
    if (!query(_("Proceed? "))) error(_("Not confirmed."));
  }
  return {command, runs_after};
}

void attach_hook(cmd_element *hook, const hook_target &target) {
  if (target.runs_after) {
    target.command->posthook = hook;
    hook->posthookee = target.command;
  } else {
    target.command->prehook = hook;
    hook->prehookee = target.command;
  }
}

void define_command(std::string_view args, bool from_tty) {
  const command_name name = validate_comname(args);
  const cmd_element *existing = find_by_full_name(name.word, name.list, help_classes::ignore);
  if (existing) confirm_redefinition(*existing);
  const hook_target target = find_hook_target(name, args);

  const std::string prompt =
      string_printf(_("Type commands for definition of \"%s\"."), c_str(args));
  command_lines body = read_command_lines(prompt, from_tty, true);

  const bool keeps_doc = existing && existing->cmd_class == class_user_defined;
  cmd_element *command =
      add_cmd(lower_case(name.word), class_user_defined, not_just_help_class_command,
              keeps_doc ? existing->doc.c_str() : _("User-defined."), name.list);
  command->user_commands = std::make_shared<const command_lines>(std::move(body));
  if (target.command) attach_hook(command, target);
}

void document_command(std::string_view args, bool from_tty) {
  command_name name = validate_comname(args);
  cmd_element *command =
      lookup_cmd(name.word, name.list, "", unknown_words::refuse, help_classes::ignore);
  if (command->cmd_class != class_user_defined)
    error(_("Command \"%s\" is built-in."), c_str(args));

  const std::string prompt = string_printf(_("Type documentation for \"%s\"."), c_str(args));
  std::vector<std::string> lines;
  for (script_line &line : read_command_lines(prompt, from_tty, false)) {
    lines.push_back(std::move(line.line));
  }
  command->doc = join(lines, "\n");
}

void show_definition(const cmd_element &command, std::string_view prefix, std::string_view name) {
  if (!command.user_commands || command.user_commands->empty()) return;
  printf_filtered(_("User command \"%s%s\":\n"), c_str(prefix), c_str(name));
  print_command_lines(uiout, *command.user_commands, 1);
  puts_filtered("\n");
}

void show_definitions(const cmd_list &list, std::string_view prefix) {
  for (const auto &command : list) {
    if (command->cmd_pointer) continue;  // or a prefix's commands would appear once for each alias
    if (command->prefixlist) show_definitions(*command->prefixlist, command->prefixname);
    show_definition(*command, prefix, command->name);
  }
}

void show_user(std::string_view args, bool) {
  if (args.empty()) return show_definitions(cmdlist, "");
  std::string_view rest = args;
  cmd_element *command = lookup_cmd(rest, cmdlist, "", unknown_words::refuse, help_classes::ignore);
  if (command->cmd_class != class_user_defined) error(_("Not a user command."));
  show_definition(*command, "", args);
}

command_function block_command(control_kind kind) {
  return [kind](std::string_view args, bool) {
    if (auto block = get_command_line(kind, args)) execute_control_command_untraced(*block);
  };
}

}  // namespace

void register_user_command_commands() {
  add_com("document", class_support, document_command,
          _("Document a user-defined command.\n"
            "Give command name as argument.  Give documentation on following lines.\n"
            "End with a line of just \"end\"."));
  add_com("define", class_support, define_command,
          _("Define a new command name.  Command name is argument.\n"
            "Definition appears on following lines, one command per line.\n"
            "End with a line of just \"end\".\n"
            "Use the \"document\" command to give documentation for the new command.\n"
            "Commands defined in this way may have up to ten arguments."));
  add_com("while", class_support, block_command(control_while),
          _("Execute nested commands WHILE the conditional expression is non zero.\n"
            "The conditional expression must follow the word `while' and must in turn be\n"
            "followed by a new line.  The nested commands must be entered one per line,\n"
            "and should be terminated by the word `end'."));
  add_com("if", class_support, block_command(control_if),
          _("Execute nested commands once IF the conditional expression is non zero.\n"
            "The conditional expression must follow the word `if' and must in turn be\n"
            "followed by a new line.  The nested commands must be entered one per line,\n"
            "and should be terminated by the word 'else' or `end'.  If an else clause\n"
            "is used, the same rules apply to its nested commands as to the first ones."));
  add_cmd("user", class_none, show_user,
          _("Show definitions of user defined commands.\n"
            "Argument is the name of the user defined command.\n"
            "With no argument, show definitions of all user defined commands."),
          showlist);

  add_setshow_integer_cmd("max-user-call-depth", class_none, max_user_call_depth, setlist, showlist,
                          {.set_doc = _("Set the max call depth for user-defined commands."),
                           .show_doc = _("Show the max call depth for user-defined commands."),
                           .shown_as = _("The max call depth for user-defined commands is %s.\n")});
  add_setshow_boolean_cmd(
      "trace-commands", class_none, trace_commands, setlist, showlist,
      {.set_doc = _("Set tracing of ZOX CLI commands."),
       .show_doc = _("Show state of ZOX CLI command tracing."),
       .help_doc = _("When 'on', each command is displayed as it is executed.")});
}
