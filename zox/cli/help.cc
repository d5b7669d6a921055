/*
 * Turns the command tables into text for "help" and "apropos". help_cmd picks the form: the list
 * of classes for no topic, every class in turn for "all", else one entry's documentation, followed
 * by lists if it is a prefix or a class. Listings go through help_cmd_list and
 * print_help_for_command, which call each other to descend into the tables of prefix commands.
 * apropos_cmd walks the same tables by itself and borrows print_help_for_command for single lines.
 */
#include "zox/cli/help.h"

#include <regex.h>

#include "pallum/scope.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

// With `skip` a prefix command gets just its own line; with `include` its subcommands follow at
// once, under the full prefix.
enum class sublists { skip, include };

// An entry without a function stands for a class: its `cmd_class` is the class that help_all and
// help_cmd then list.
bool is_help_class(const cmd_element &command) { return !command.func; }
// An abbreviation is passed over even if it has a table, so that the subcommands are not listed
// under both names.
bool has_listed_sublist(const cmd_element &command) {
  return command.prefixlist && !command.abbrev_flag;
}

void help_cmd_list(const cmd_list &list, command_class which, std::string_view prefix,
                   sublists depth, ui_file *stream);

void print_help_for_command(const cmd_element &command, std::string_view prefix, sublists depth,
                            ui_file *stream) {
  fprintf_filtered(stream, "%s%s -- ", c_str(prefix), command.name.c_str());
  print_doc_line(command.doc);
  fputs_filtered("\n", stream);
  if (depth == sublists::include && has_listed_sublist(command)) {
    help_cmd_list(*command.prefixlist, class_none, command.prefixname, depth, stream);
  }
}

// `class_none` as a filter accepts everything, and `help_all_classes` selects the class entries.
// For any other class the entry that stands for it is left out, so that it does not turn up in its
// own list.
bool belongs_to(const cmd_element &command, command_class which) {
  if (which == class_none) return true;
  if (which == help_all_classes) return is_help_class(command);
  return command.cmd_class == which && !is_help_class(command);
}

void help_cmd_list(const cmd_list &list, command_class which, std::string_view prefix,
                   sublists depth, ui_file *stream) {
  for (const auto &command : list) {
    if (command->abbrev_flag) continue;
    if (belongs_to(*command, which)) {
      print_help_for_command(*command, prefix, depth, stream);
    } else if (depth == sublists::include && which == class_user_defined && command->prefixlist) {
      // Finds user-defined commands beneath a prefix command of another class. The prefix command
      // itself gets no line.
      help_cmd_list(*command->prefixlist, which, command->prefixname, depth, stream);
    }
  }
}

void help_all(ui_file *stream) {
  for (const auto &command : cmdlist) {
    if (command->abbrev_flag || !is_help_class(*command)) continue;
    fprintf_filtered(stream, _("\nCommand class: %s\n\n"), command->name.c_str());
    help_cmd_list(cmdlist, command->cmd_class, "", sublists::include, stream);
  }

  // The heading waits for the first command found, so that no empty section is printed.
  bool headed = false;
  for (const auto &command : cmdlist) {
    if (command->abbrev_flag || command->cmd_class != class_none) continue;
    if (!std::exchange(headed, true)) fputs_filtered(_("\nUnclassified commands\n\n"), stream);
    print_help_for_command(*command, "", sublists::include, stream);
  }
}

void print_hooks(const cmd_element &command, ui_file *stream) {
  if (!command.prehook && !command.posthook) return;
  fputs_filtered(_("\nThis command has a hook (or hooks) defined:\n"), stream);
  if (command.prehook) {
    fprintf_filtered(stream, _("\tThis command is run after  : %s (pre hook)\n"),
                     command.prehook->name.c_str());
  }
  if (command.posthook) {
    fprintf_filtered(stream, _("\tThis command is run before : %s (post hook)\n"),
                     command.posthook->name.c_str());
  }
}

void print_matching_commands(const cmd_list &list, const regex_t &pattern, std::string_view prefix,
                             ui_file *stream) {
  auto matches = [&](const std::string &text) {
    return regexec(&pattern, text.c_str(), 0, nullptr, 0) == 0;
  };
  for (const auto &command : list) {
    if (matches(command->name) || matches(command->doc)) {
      // Name and documentation are tested together, so a command is printed once even if both
      // match. `skip` keeps its subcommands out, as they are tested one by one below.
      print_help_for_command(*command, prefix, sublists::skip, stream);
    }
    if (has_listed_sublist(*command)) {
      print_matching_commands(*command->prefixlist, pattern, command->prefixname, stream);
    }
  }
}

}  // namespace

void print_doc_line(std::string_view doc) {
  // Cuts at the first full stop, comma or line end; without one, substr gets npos and takes the
  // whole text. "Show the size of the command history," loses just its comma.
  std::string summary(doc.substr(0, doc.find_first_of(".,\n")));
  if (!summary.empty()) summary.front() = to_upper(summary.front());
  ui_out_text(uiout, summary);
}

void help_list(const cmd_list &list, std::string_view cmdtype, command_class which,
               ui_file *stream) {
  // For "show history " the topic is " show history" and the kind "show history sub", which gives
  // "List of show history subcommands:". At the top level both are empty, which gives "List of
  // commands:".
  const std::string_view prefix = trim_right(cmdtype);
  const std::string topic = prefix.empty() ? "" : concat(" ", prefix);
  const std::string kind = prefix.empty() ? "" : concat(prefix, " sub");

  fprintf_filtered(stream,
                   which == help_all_classes ? _("List of classes of %scommands:\n\n")
                                             : _("List of %scommands:\n\n"),
                   kind.c_str());
  help_cmd_list(list, which, cmdtype, which > class_none ? sublists::include : sublists::skip,
                stream);

  if (which == help_all_classes) {
    fprintf_filtered(stream,
                     _("\n"
                       "Type \"help%s\" followed by a class name for a list of commands in "),
                     topic.c_str());
    wrap_here("");
    fputs_filtered(_("that class."), stream);
    fputs_filtered(_("\nType \"help all\" for the list of all commands."), stream);
  }
  fprintf_filtered(stream, _("\nType \"help%s\" followed by %scommand name "), topic.c_str(),
                   kind.c_str());
  for (const char *word : {_("for "), _("full "), _("documentation.\n")}) {
    wrap_here("");
    fputs_filtered(word, stream);
  }
  fputs_filtered(_("Type \"apropos word\" to search for commands related to \"word\".\n"), stream);
  fputs_filtered(_("Command name abbreviations are allowed if unambiguous.\n"), stream);
}

void help_cmd(std::string_view topic, ui_file *stream) {
  if (topic.empty()) return help_list(cmdlist, "", help_all_classes, stream);
  if (topic == "all") return help_all(stream);

  const cmd_element &command =
      *lookup_cmd(topic, cmdlist, "", unknown_words::refuse, help_classes::match);
  fputs_filtered(command.doc, stream);
  fputs_filtered("\n", stream);
  if (!command.prefixlist && !is_help_class(command)) return;

  fputs_filtered("\n", stream);
  if (command.prefixlist) help_list(*command.prefixlist, command.prefixname, class_none, stream);
  if (is_help_class(command)) help_list(cmdlist, "", command.cmd_class, stream);
  print_hooks(command, stream);
}

void apropos_cmd(std::string_view pattern, ui_file *stream) {
  if (pattern.empty()) error(_("REGEXP string is empty"));
  regex_t compiled;
  if (int failure = regcomp(&compiled, c_str(pattern), REG_ICASE | REG_NOSUB)) {
    char reason[512];
    regerror(failure, &compiled, reason, sizeof reason);
    error(_("Error in regular expression:%s"), reason);
  }
  // Set up only after regcomp has succeeded, as a failed compilation leaves nothing to free. It
  // also covers leaving through an exception.
  scope_exit release([&] { regfree(&compiled); });
  print_matching_commands(cmdlist, compiled, "", stream);
}
