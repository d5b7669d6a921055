// The help classes, the basic prefixes, and the small commands and settings of the top level.

#include <algorithm>

#include "zox/base/options.h"
#include "zox/cli/completion.h"
#include "zox/cli/execution.h"
#include "zox/cli/help.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/cli/session.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"

namespace {

setting_commands verbose_commands;

void echo_command(std::string_view args, bool) {
  while (!args.empty()) {
    puts_filtered(consume_while(args, [](char c) { return c != '\\'; }));
    if (!consume(args, '\\')) break;
    if (args.empty()) return;  // a last backslash only protects the blanks before it
    if (const int c = parse_escape(args); c > 0) putchar_filtered(c);
  }
  wrap_here("");
  zox_flush(zox_stdout);
}

void help_command(std::string_view args, bool) { help_cmd(args, zox_stdout); }
void apropos_command(std::string_view args, bool) { apropos_cmd(args, zox_stdout); }

void show_version(std::string_view, bool) {
  immediate_quit_scope interruptible;
  print_zox_version(zox_stdout);
  puts_filtered("\n");
}

void set_verbose(bool) {
  verbose_commands.set->doc =
      info_verbose ? _("Set verbose printing of informational messages.") : _("Set verbosity.");
  verbose_commands.show->doc =
      info_verbose ? _("Show verbose printing of informational messages.") : _("Show verbosity.");
}

void show_verbose(ui_file *stream, bool, cmd_element &, const char *value) {
  fprintf_filtered(stream,
                   info_verbose ? _("Verbose printing of informational messages is %s.\n")
                                : _("Verbosity is %s.\n"),
                   value);
}

void add_help_class(std::string_view name, command_class cmd_class, const char *doc) {
  add_com(name, cmd_class, nullptr, doc);
}

void add_help_classes() {
  add_help_class("internals", class_maintenance,
                 _("Maintenance commands.\n"
                   "Some zox commands are provided just for use by zox maintainers.\n"
                   "These commands are subject to frequent change, and may not be as\n"
                   "well documented as user commands."));
  add_help_class("obscure", class_obscure, _("Obscure features."));
  add_help_class("aliases", class_aliases, _("Aliases of other commands."));
  add_help_class("user-defined", class_user_defined,
                 _("User-defined commands.\n"
                   "The commands in this class are those defined by the user.\n"
                   "Use the \"define\" command to define a command."));
  add_help_class("support", class_support, _("Support facilities."));
  if (!dbx_commands) add_help_class("status", class_status, _("Status inquiries."));
  add_help_class("files", class_files, _("Specifying and examining files."));
  add_help_class("breakpoints", class_breakpoints, _("Making program stop at certain points."));
  add_help_class("data", class_data, _("Examining data."));
  add_help_class("stack", class_stack,
                 _("Examining the stack.\n"
                   "The stack is made up of stack frames.  Zox assigns numbers to stack frames\n"
                   "counting from zero for the innermost (currently executing) frame.\n\n"
                   "At any time zox identifies one frame as the \"selected\" frame.\n"
                   "Variable lookups are done with respect to the selected frame.\n"
                   "When the program being debugged stops, zox selects the innermost frame.\n"
                   "The commands below can be used to select other frames by number or address."));
  add_help_class("running", class_running, _("Running the program."));
}

void add_prefixes() {
  add_prefix_cmd("info", class_status,
                 list_subcommands(_("\"info\" must be followed by the name of an info command.\n"),
                                  infolist, "info "),
                 _("Generic command for showing things about the program being debugged."),
                 infolist, "info ", unknown_words::refuse, cmdlist);
  add_com_alias("i", "info", class_status, alias_kind::abbreviation);
  add_com_alias("inf", "info", class_status, alias_kind::abbreviation);

  add_prefix_cmd("show", class_status, show_all_settings(showlist),
                 _("Generic command for showing things about the debugger."), showlist, "show ",
                 unknown_words::refuse, cmdlist);
  add_info("set", show_all_settings(showlist), _("Show all ZOX settings."));

  add_prefix_cmd(
      "debug", class_none,
      list_subcommands(_("\"set debug\" must be followed by the name of a debug subcommand.\n"),
                       setdebuglist, "set debug "),
      _("Generic command for setting zox debugging flags"), setdebuglist, "set debug ",
      unknown_words::refuse, setlist);
  add_prefix_cmd("debug", class_none, show_all_settings(showdebuglist),
                 _("Generic command for showing zox debugging flags"), showdebuglist, "show debug ",
                 unknown_words::refuse, showlist);
}

void add_small_commands() {
  add_com("echo", class_support, echo_command,
          _("Print a constant string.  Give string as argument.\n"
            "C escape sequences may be used in the argument.\n"
            "No newline is added at the end of the argument;\n"
            "use \"\\n\" if you want a newline to be printed.\n"
            "Since leading and trailing whitespace are ignored in command arguments,\n"
            "if you want to print some you must use \"\\\" before leading whitespace\n"
            "to be printed or after trailing whitespace."));
  add_com("quit", class_support, quit_command, _("Exit zox."));
  add_com_alias("q", "quit", class_support, alias_kind::abbreviation);
  set_cmd_completer(add_com("help", class_support, help_command, _("Print list of commands.")),
                    command_completer);
  add_com_alias("h", "help", class_support, alias_kind::abbreviation);
  add_com("apropos", class_support, apropos_command, _("Search for commands matching a REGEXP"));
  add_com("complete", class_obscure, complete_command,
          _("List the completions for the rest of the line as a command."));
  add_cmd("version", class_none, show_version, _("Show what version of ZOX this is."), showlist);
}

void add_top_level_settings() {
  verbose_commands =
      add_setshow_boolean_cmd("verbose", class_support, info_verbose, setlist, showlist,
                              {.set_doc = _("Set verbosity."),
                               .show_doc = _("Show verbosity."),
                               .on_set = set_verbose,
                               .on_show = show_verbose});
  add_setshow_boolean_cmd(
      "confirm", class_support, caution, setlist, showlist,
      {.set_doc = _("Set whether to confirm potentially dangerous operations."),
       .show_doc = _("Show whether to confirm potentially dangerous operations."),
       .shown_as = _("Whether to confirm potentially dangerous operations is %s.\n")});
  add_setshow_zinteger_cmd(
      "annotate", class_obscure, annotation_level, setlist, showlist,
      {.set_doc = _("Set annotation_level."),
       .show_doc = _("Show annotation_level."),
       .help_doc = _("0 == normal;     1 == fullname (for use when running under emacs)\n"
                     "2 == output annotated suitably for use by programs that control ZOX."),
       .shown_as = _("Annotation_level is %s.\n")});
  add_setshow_boolean_cmd(
      "exec-done-display", class_support, exec_done_display_p, setlist, showlist,
      {.set_doc = _("Set notification of completion for asynchronous execution commands."),
       .show_doc = _("Show notification of completion for asynchronous execution commands."),
       .help_doc = _("Use \"on\" to enable the notification, and \"off\" to disable it."),
       .shown_as = _("Notification of completion for asynchronous execution commands is %s.\n")});
  add_setshow_filename_cmd(
      "data-directory", class_maintenance, zox_datadir, setlist, showlist,
      {.set_doc = _("Set ZOX's data directory."),
       .show_doc = _("Show ZOX's data directory."),
       .help_doc = _("When set, ZOX uses the specified path to search for data files.")});
}

void add_remote_settings() {
  add_setshow_zinteger_cmd(
      "remotebaud", class_none, baud_rate, setlist, showlist,
      {.set_doc = _("Set baud rate for remote serial I/O."),
       .show_doc = _("Show baud rate for remote serial I/O."),
       .help_doc = _("This value is used to set the speed of the serial port when debugging\n"
                     "using remote targets."),
       .shown_as = _("Baud rate for remote serial I/O is %s.\n")});
  add_setshow_zinteger_cmd(
      "remote", class_none, remote_debug, setdebuglist, showdebuglist,
      {.set_doc = _("Set debugging of remote protocol."),
       .show_doc = _("Show debugging of remote protocol."),
       .help_doc = _("When enabled, each packet sent or received with the remote target\n"
                     "is displayed."),
       .shown_as = _("Debugging of remote protocol is %s.\n")});
  add_setshow_integer_cmd(
      "remotetimeout", class_none, remote_timeout, setlist, showlist,
      {.set_doc = _("Set timeout limit to wait for target to respond."),
       .show_doc = _("Show timeout limit to wait for target to respond."),
       .help_doc = _("This value is used to set the time limit for zox to wait for a response\n"
                     "from the target."),
       .shown_as = _("Timeout limit to wait for target to respond is %s.\n")});
}

}  // namespace

void complete_command(std::string_view args, bool) {
  dont_repeat();
  const size_t word_start = args.find_last_of(completion_word_break_characters(args)) + 1;
  completion_list completions = complete_line(args, args.size() - word_start);
  std::ranges::sort(completions);
  completions.erase(std::unique(completions.begin(), completions.end()), completions.end());
  for (const std::string &completion : completions) {
    puts_unfiltered(concat(args.substr(0, word_start), completion, "\n"));
  }
}

void init_cli_cmds() {
  add_help_classes();
  add_prefixes();
  add_small_commands();
  add_top_level_settings();
  add_remote_settings();
  register_shell_commands();
  register_source_commands();
  register_user_command_commands();
  register_history_commands();
  register_listing_commands();
  register_disassemble_command();
}
