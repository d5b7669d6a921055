// The start-up of the breakpoint module: every command and setting of breakpoints, watchpoints,
// catchpoints and tracepoints, with its help.

#include "pallum/text.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/breakpoint_commands_internal.h"
#include "zox/breakpoint/catchpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/trace/tracepoint.h"

// Builds the command-line side of the breakpoint module: `_initialize_breakpoint` first starts the
// records, watchpoints and catchpoints, then registers the commands, and last the settings. The
// handlers are handed over as functions, and none of them runs during registration. A prefix
// command and its subcommands meet through a shared list, such as `enablelist` or
// `breakpoint_set_cmdlist`, which is passed to both registrations. A command is registered before
// the aliases that name it by string, an order to keep when adding one. Each setting is registered
// with the variable that holds its value; this one, true from the start, belongs to "auto-hw".
bool automatic_hardware_breakpoints = true;

namespace {

// The common tail of the help of "break", "tbreak", "hbreak", "thbreak", "trace" and "ftrace".
// Each registration puts its own summary and usage line in front, so the wording here has to suit
// all six, and a summary must end in a newline for this text to start on a line of its own.
const char location_paragraph[] =
    "LOCATION may be a line number, function name, or \"*\" and an address.\n"
    "If a line number is specified, break at start of code for that line.\n"
    "If a function is specified, break at start of code for that function.\n"
    "If an address is specified, break at that exact address.\n"
    "With no LOCATION, uses current execution address of selected stack frame.\n"
    "This is useful for breaking on return to a stack frame.\n\n"
    "THREADNUM is the number from \"info threads\".\n"
    "CONDITION is a boolean expression.\n\n"
    "Multiple breakpoints at one place are permitted, and useful if conditional.\n\n"
    "Do \"help breakpoints\" for info on other commands dealing with breakpoints.";

// Registers the tracepoint commands in three places: top-level commands, "info" entries, and
// "tracepoints" subcommands of "delete", "disable" and "enable". It runs from
// `_initialize_breakpoint` after those three prefixes are registered with the lists it adds to.
void register_tracepoint_commands() {
  // Starts with a newline because `location_paragraph` ends without one; the advice is appended
  // directly after it, in the help of both "trace" and "ftrace".
  const std::string tracepoint_advice =
      "\nDo \"help tracepoints\" for info on other tracepoint commands.";
  // The summary is wrapped in `std::string` because `+` cannot join two C strings; with one
  // `std::string` operand the whole chain becomes concatenation.
  cmd_element *command =
      add_com("trace", class_breakpoints, trace_command,
              std::string(_("Set a tracepoint at specified line or function.\n\n"
                            "trace [LOCATION] [thread THREADNUM] [if CONDITION]\n")) +
                  location_paragraph + tracepoint_advice);
  // The completer is set through the pointer that `add_com` returned, so it has to be assigned
  // before `command` is reused for the next registration.
  command->completer = location_completer;
  add_com_alias("tp", "trace", class_breakpoints, alias_kind::listed);
  // These spellings differ from "tp" above only in their kind: they are marked as abbreviations,
  // while "tp" is marked as listed.
  for (const char *abbreviation : {"tr", "tra", "trac"}) {
    add_com_alias(abbreviation, "trace", class_breakpoints, alias_kind::abbreviation);
  }
  command = add_com("ftrace", class_breakpoints, ftrace_command,
                    std::string(_("Set a fast tracepoint at specified line or function.\n\n"
                                  "ftrace [LOCATION] [thread THREADNUM] [if CONDITION]\n")) +
                        location_paragraph + tracepoint_advice);
  command->completer = location_completer;
  // The same word "tracepoints" is registered four times in this function without a clash, because
  // each one goes to a different list: "info", "delete", "disable" and "enable".
  add_info("tracepoints", tracepoints_info,
           _("Status of tracepoints, or tracepoint number NUMBER.\n"
             "Convenience variable \"$tpnum\" contains the number of the\n"
             "last tracepoint set."));
  add_info_alias("tp", "tracepoints", alias_kind::listed);
  // Unlike its "disable" and "enable" counterparts below, this subcommand has a handler of its
  // own, `delete_trace_command`, and is not marked deprecated.
  add_cmd("tracepoints", class_breakpoints, delete_trace_command,
          _("Delete specified tracepoints.\n"
            "Arguments are tracepoint numbers, separated by spaces.\n"
            "No argument means delete all tracepoints."),
          deletelist);
  // The subcommand stays usable but is marked deprecated, with "disable" as the replacement. Both
  // names run `disable_command`, which gets only the argument text, so "disable tracepoints 4" and
  // "disable 4" do the same work.
  deprecate_cmd(add_cmd("tracepoints", class_breakpoints, disable_command,
                        _("Disable specified tracepoints.\n"
                          "Arguments are tracepoint numbers, separated by spaces.\n"
                          "No argument means disable all tracepoints."),
                        disablelist),
                "disable");
  // Follows the same pattern: `enable_command` serves both this name and plain "enable", which is
  // given as the replacement.
  deprecate_cmd(add_cmd("tracepoints", class_breakpoints, enable_command,
                        _("Enable specified tracepoints.\n"
                          "Arguments are tracepoint numbers, separated by spaces.\n"
                          "No argument means enable all tracepoints."),
                        enablelist),
                "enable");
  add_com("passcount", class_breakpoints, trace_pass_command,
          _("Set the passcount for a tracepoint.\n"
            "The trace will end when the tracepoint has been passed 'count' times.\n"
            "Usage: passcount COUNT TPNUM, where TPNUM may also be \"all\";\n"
            "if TPNUM is omitted, passcount refers to the last tracepoint defined."));
  command = add_com("save-tracepoints", class_breakpoints, tracepoint_save_command,
                    _("Save current tracepoint definitions as a script.\n"
                      "Use the 'source' command in another debug session to restore them."));
  // The argument is the name of the script to write, so completion offers files here and not
  // locations.
  command->completer = filename_completer;
}

/// The kinds of the "Type" column that both tables show.
const char user_types_help[] = "The \"Type\" column indicates one of:\n"
                               "\tbreakpoint     - normal breakpoint\n"
                               "\twatchpoint     - watchpoint\n";

/// The rest of both tables' help, after the kinds of the "Type" column.
const char table_columns_help[] =
    "The \"Disp\" column contains one of \"keep\", \"del\", or \"dis\" to indicate\n"
    "the disposition of the breakpoint after it gets hit.  \"dis\" means that the\n"
    "breakpoint will be disabled.  The \"Address\" and \"What\" columns indicate the\n"
    "address and file/line number respectively.\n\n"
    "Convenience variable \"$_\" and default examine address for \"x\"\n"
    "are set to the address of the last breakpoint listed unless the command\n"
    "is prefixed with \"server \".\n\n"
    "Convenience variable \"$bpnum\" contains the number of the last\n"
    "breakpoint set.";

// Shared by the "set breakpoint" and "show breakpoint" prefixes, so the text has to make sense for
// both.
const char breakpoint_settings_help[] = "Breakpoint specific settings\n"
                                        "Configure various breakpoint-specific variables such as\n"
                                        "pending breakpoint behavior";

// Holds what may follow "set breakpoint". Each of "pending", "auto-hw" and "always-inserted" is
// registered with this list and with the show list together, which gives every setting both forms.
cmd_list breakpoint_set_cmdlist;
// The counterpart for "show breakpoint". Both lists are at namespace scope because the commands
// registered with them are looked up long after the start-up function has returned.
cmd_list breakpoint_show_cmdlist;
// The words that "set breakpoint always-inserted" takes. The spelling "auto" is also compared as
// text where the setting is shown, so a change here must be made there too, or the mode in effect
// would no longer be printed.
const char *const always_inserted_enums[] = {"auto", "off", "on"};

}  // namespace

// Besides the plain commands, this fills the lists behind the "enable", "disable", "delete",
// "stop", "set breakpoint" and "show breakpoint" prefixes. The local `command` is reused for one
// registration after another and at each moment refers to the latest one assigned to it.
void _initialize_breakpoint() {
  // Built once because "status", "info breakpoints" and "lb" show the same help. The text is kept
  // in two halves so that the maintenance table can insert its four internal kinds between them
  // and still share the rest.
  const std::string breakpoints_info_help =
      concat("Status of user-settable breakpoints, or breakpoint number NUMBER.\n", user_types_help,
             table_columns_help);
  initialize_breakpoint_records();
  initialize_watchpoints();
  initialize_catchpoints();
  add_com("ignore", class_breakpoints, ignore_command,
          _("Set ignore-count of breakpoint number N to COUNT.\nUsage is `ignore N COUNT'."));
  add_com("commands", class_breakpoints, commands_command,
          _("Set commands to be executed when a breakpoint is hit.\n"
            "Give breakpoint number as argument after \"commands\".\n"
            "With no argument, the targeted breakpoint is the last one set.\n"
            "The commands themselves follow starting on the next line.\n"
            "Type a line containing \"end\" to indicate the end of them.\n"
            "Give \"silent\" as the first line to make the breakpoint silent;\n"
            "then no output is printed when it is hit, except what the commands print."));
  add_com("condition", class_breakpoints, condition_command,
          _("Specify breakpoint number N to break only if COND is true.\n"
            "Usage is `condition N COND', where N is an integer and COND is an\n"
            "expression to be evaluated whenever breakpoint N is reached."));
  // The flag is read when this function runs, so the extra names exist only if it is already set
  // by then; turning it on later registers nothing. The same holds for the other tests of
  // `xdb_commands` and `dbx_commands` below.
  if (xdb_commands) add_com_alias("bc", "ignore", class_breakpoints, alias_kind::abbreviation);
  cmd_element *command =
      add_com("tbreak", class_breakpoints, tbreak_command,
              std::string(_("Set a temporary breakpoint.\n"
                            "Like \"break\" except the breakpoint is only temporary,\n"
                            "so it will be deleted when hit.  Equivalent to \"break\" followed\n"
                            "by using \"enable delete\" on the breakpoint number.\n\n"
                            "tbreak [LOCATION] [thread THREADNUM] [if CONDITION]\n")) +
                  location_paragraph);
  command->completer = location_completer;
  command =
      add_com("hbreak", class_breakpoints, hbreak_command,
              std::string(_("Set a hardware assisted  breakpoint.\n"
                            "Like \"break\" except the breakpoint requires hardware support,\n"
                            "some target hardware may not have this support.\n\n"
                            "hbreak [LOCATION] [thread THREADNUM] [if CONDITION]\n")) +
                  location_paragraph);
  command->completer = location_completer;
  command = add_com("thbreak", class_breakpoints, thbreak_command,
                    std::string(_("Set a temporary hardware assisted breakpoint.\n"
                                  "Like \"hbreak\" except the breakpoint is only temporary,\n"
                                  "so it will be deleted when hit.\n\n"
                                  "thbreak [LOCATION] [thread THREADNUM] [if CONDITION]\n")) +
                        location_paragraph);
  command->completer = location_completer;
  // Kept in a variable because "ab" below is registered as a command of its own and needs the same
  // text.
  const char *enable_help =
      _("Enable some breakpoints.\n"
        "Give breakpoint numbers (separated by spaces) as arguments.\n"
        "With no subcommand, breakpoints are enabled until you command otherwise.\n"
        "This is used to cancel the effect of the \"disable\" command.\n"
        "With a subcommand you can enable temporarily.");
  // Unknown words are accepted because the usual argument is a number, not a subcommand: in
  // "enable 3" the word "3" matches nothing in `enablelist` and has to reach `enable_command` as
  // its argument.
  add_prefix_cmd("enable", class_breakpoints, enable_command, enable_help, enablelist, "enable ",
                 unknown_words::accept, cmdlist);
  // A separate command, not an alias, and so without the subcommands of "enable". For "ab once 3"
  // the handler gets "once 3", warns that "once" is a bad breakpoint number, and then enables
  // breakpoint 3 in the ordinary way.
  if (xdb_commands) add_com("ab", class_breakpoints, enable_command, enable_help);
  add_com_alias("en", "enable", class_breakpoints, alias_kind::abbreviation);
  // A prefix inside a prefix: it is itself a member of `enablelist` and has `enablebreaklist` for
  // its own subcommands. Numbers after it go to the same handler as after plain "enable".
  add_abbrev_prefix_cmd("breakpoints", class_breakpoints, enable_command,
                        _("Enable some breakpoints.\n"
                          "Give breakpoint numbers (separated by spaces) as arguments.\n"
                          "This is used to cancel the effect of the \"disable\" command.\n"
                          "May be abbreviated to simply \"enable\".\n"),
                        enablebreaklist, "enable breakpoints ", unknown_words::accept, enablelist);
  // This help and the next are held in variables because each subcommand is registered twice, once
  // for each list.
  const char *once_help =
      _("Enable breakpoints for one hit.  Give breakpoint numbers.\n"
        "If a breakpoint is hit while enabled in this fashion, it becomes disabled.");
  const char *delete_help =
      _("Enable breakpoints and delete when hit.  Give breakpoint numbers.\n"
        "If a breakpoint is hit while enabled in this fashion, it is deleted.");
  // "once" and "delete" go into both lists so that "enable once 3" and "enable breakpoints once 3"
  // mean the same. A new way of enabling needs both registrations too.
  add_cmd("once", class_none, enable_once_command, once_help, enablebreaklist);
  add_cmd("delete", class_none, enable_delete_command, delete_help, enablebreaklist);
  add_cmd("delete", class_none, enable_delete_command, delete_help, enablelist);
  add_cmd("once", class_none, enable_once_command, once_help, enablelist);
  // Serves "disable", "sb" and "disable breakpoints"; the last appends a line to it, which is why
  // the text ends without a newline.
  const char *disable_help =
      _("Disable some breakpoints.\n"
        "Arguments are breakpoint numbers with spaces in between.\n"
        "To disable all breakpoints, give no argument.\n"
        "A disabled breakpoint is not forgotten, but has no effect until reenabled.");
  // Accepts unknown words for the same reason as "enable": in "disable 2-4" the range is an
  // argument and no subcommand.
  add_prefix_cmd("disable", class_breakpoints, disable_command, disable_help, disablelist,
                 "disable ", unknown_words::accept, cmdlist);
  add_com_alias("dis", "disable", class_breakpoints, alias_kind::abbreviation);
  add_com_alias("disa", "disable", class_breakpoints, alias_kind::abbreviation);
  if (xdb_commands) add_com("sb", class_breakpoints, disable_command, disable_help);
  // Runs the same handler as plain "disable" and is filed under `class_aliases`, which keeps it
  // apart from the main breakpoint commands.
  add_cmd("breakpoints", class_aliases, disable_command,
          std::string(disable_help) + _("\nThis command may be abbreviated \"disable\"."),
          disablelist);
  // A prefix for the subcommands in `deletelist` and a command by itself: "delete 5" finds no
  // subcommand named "5", so the number is passed on to `delete_command`.
  add_prefix_cmd("delete", class_breakpoints, delete_command,
                 _("Delete some breakpoints or auto-display expressions.\n"
                   "Arguments are breakpoint numbers with spaces in between.\n"
                   "To delete all breakpoints, give no argument.\n\n"
                   "Also a prefix command for deletion of other ZOX objects.\n"
                   "The \"unset\" command is also an alias for \"delete\"."),
                 deletelist, "delete ", unknown_words::accept, cmdlist);
  add_com_alias("d", "delete", class_breakpoints, alias_kind::abbreviation);
  add_com_alias("del", "delete", class_breakpoints, alias_kind::abbreviation);
  // "db" has shorter help than "delete" because it is no prefix: it runs the same handler but
  // reaches none of the subcommands in `deletelist`.
  if (xdb_commands) {
    add_com("db", class_breakpoints, delete_command,
            _("Delete some breakpoints.\n"
              "Arguments are breakpoint numbers with spaces in between.\n"
              "To delete all breakpoints, give no argument.\n"));
  }
  add_cmd("breakpoints", class_aliases, delete_command,
          _("Delete some breakpoints or auto-display expressions.\n"
            "Arguments are breakpoint numbers with spaces in between.\n"
            "To delete all breakpoints, give no argument.\n"
            "This command may be abbreviated \"delete\"."),
          deletelist);
  add_com("clear", class_breakpoints, clear_command,
          _("Clear breakpoint at specified line or function.\n"
            "Argument may be line number, function name, or \"*\" and an address.\n"
            "If line number is specified, all breakpoints in that line are cleared.\n"
            "If function is specified, breakpoints at beginning of function are cleared.\n"
            "If an address is specified, breakpoints at that address are cleared.\n\n"
            "With no argument, clears all breakpoints in the line that the selected frame\n"
            "is executing in.\n\n"
            "See also the \"delete\" command which clears breakpoints by number."));
  command = add_com("break", class_breakpoints, break_command,
                    std::string(_("Set breakpoint at specified line or function.\n"
                                  "break [LOCATION] [thread THREADNUM] [if CONDITION]\n")) +
                        location_paragraph);
  command->completer = location_completer;
  for (const char *alias : {"b", "br", "bre", "brea"}) {
    add_com_alias(alias, "break", class_running, alias_kind::abbreviation);
  }
  if (xdb_commands) add_com_alias("ba", "break", class_breakpoints, alias_kind::abbreviation);
  // The "stop" family exists only with `dbx_commands` set. "in" and "at" are looked up in
  // `stoplist`; whatever else follows "stop" is accepted and handed to `stop_command`.
  if (dbx_commands) {
    add_abbrev_prefix_cmd("stop", class_breakpoints, stop_command,
                          _("Break in function/address or break at a line in the current file."),
                          stoplist, "stop ", unknown_words::accept, cmdlist);
    add_cmd("in", class_breakpoints, stopin_command, _("Break in function or address."), stoplist);
    add_cmd("at", class_breakpoints, stopat_command, _("Break at a line in the current file."),
            stoplist);
    // The same handler and help as "info breakpoints", offered here as a top-level command.
    add_com("status", class_status, breakpoints_info, breakpoints_info_help);
  }
  // Called after "delete", "disable" and "enable" are in place, since it adds a "tracepoints"
  // subcommand to the list of each.
  register_tracepoint_commands();
  add_info("breakpoints", breakpoints_info, breakpoints_info_help);
  add_info_alias("b", "breakpoints", alias_kind::abbreviation);
  if (xdb_commands) add_com("lb", class_breakpoints, breakpoints_info, breakpoints_info_help);
  // The maintenance variant of the table has its own handler and also documents the debugger's
  // internal breakpoints. Its extra lines must keep the tab and column layout of
  // `user_types_help`, as the pieces are simply joined.
  add_cmd("breakpoints", class_maintenance, maintenance_info_breakpoints,
          concat("Status of all breakpoints, or breakpoint number NUMBER.\n", user_types_help,
                 "\tlongjmp        - internal breakpoint used to step through longjmp()\n"
                 "\tlongjmp resume - internal breakpoint at the target of longjmp()\n"
                 "\tuntil          - internal breakpoint used by the \"until\" command\n"
                 "\tfinish         - internal breakpoint used by the \"finish\" command\n",
                 table_columns_help),
          maintenanceinfolist);
  // Goes directly into `setlist` and `showlist`, so it is typed as "set can-use-hw-watchpoints 0",
  // without the word "breakpoint". The named fields in braces must stay in the order in which
  // their struct declares them, as C++ requires of designated initializers.
  add_setshow_zinteger_cmd(
      "can-use-hw-watchpoints", class_support, can_use_hw_watchpoints, setlist, showlist,
      {.set_doc = _("Set debugger's willingness to use watchpoint hardware."),
       .show_doc = _("Show debugger's willingness to use watchpoint hardware."),
       .help_doc = _("If zero, zox will not use hardware for new watchpoints, even if\n"
                     "such is available.  (However, any hardware watchpoints that were\n"
                     "created before setting this to nonzero, will continue to use watchpoint\n"
                     "hardware.)"),
       .shown_as = _("Debugger's willingness to use watchpoint hardware is %s.\n")});
  // The handler is empty because the prefix does nothing by itself. Unknown words are refused
  // here, unlike after "enable" or "delete": only the names of settings make sense, and an
  // accepted misspelling would vanish silently into the empty handler.
  add_prefix_cmd(
      "breakpoint", class_maintenance, [](std::string_view, bool) {}, breakpoint_settings_help,
      breakpoint_set_cmdlist, "set breakpoint ", unknown_words::refuse, setlist);
  add_prefix_cmd(
      "breakpoint", class_maintenance, [](std::string_view, bool) {}, breakpoint_settings_help,
      breakpoint_show_cmdlist, "show breakpoint ", unknown_words::refuse, showlist);
  // A three-valued setting: "auto" is a state of its own, which asks the user, and not another
  // word for on or off.
  add_setshow_auto_boolean_cmd(
      "pending", class_none, pending_break_support, breakpoint_set_cmdlist, breakpoint_show_cmdlist,
      {.set_doc = _("Set debugger's behavior regarding pending breakpoints."),
       .show_doc = _("Show debugger's behavior regarding pending breakpoints."),
       .help_doc = _("If on, an unrecognized breakpoint location will cause zox to create a\n"
                     "pending breakpoint.  If off, an unrecognized breakpoint location results "
                     "in\nan error.  If auto, an unrecognized breakpoint location results in a\n"
                     "user-query to see if a pending breakpoint should be created."),
       .shown_as = _("Debugger's behavior regarding pending breakpoints is %s.\n")});
  // Bound to `automatic_hardware_breakpoints`, defined at the top with the value true, so the
  // behaviour is on until the user turns it off.
  add_setshow_boolean_cmd(
      "auto-hw", class_none, automatic_hardware_breakpoints, breakpoint_set_cmdlist,
      breakpoint_show_cmdlist,
      {.set_doc = _("Set automatic usage of hardware breakpoints."),
       .show_doc = _("Show automatic usage of hardware breakpoints."),
       .help_doc = _("If set, the debugger will automatically use hardware breakpoints for\n"
                     "breakpoints set with \"break\" but falling in read-only memory.  If not "
                     "set,\na warning will be emitted for such breakpoints."),
       .shown_as = _("Automatic usage of hardware breakpoints is %s.\n")});
  // Passes `on_show` where the other settings pass `shown_as`: a fixed format has room for the
  // stored word alone, and for "auto" the user also needs to know which mode is in effect.
  add_setshow_enum_cmd(
      "always-inserted", class_support, always_inserted_enums, always_inserted_mode,
      breakpoint_set_cmdlist, breakpoint_show_cmdlist,
      {.set_doc = _("Set mode for inserting breakpoints."),
       .show_doc = _("Show mode for inserting breakpoints."),
       .help_doc = _("When this mode is off, breakpoints are inserted in inferior when it is\n"
                     "resumed, and removed when execution stops.  When this mode is on,\n"
                     "breakpoints are inserted immediately and removed only when the user\n"
                     "deletes the breakpoint.  When this mode is auto (which is the default),\n"
                     "the behaviour depends on the non-stop setting (see help set non-stop).\n"
                     "In this case, if zox is controlling the inferior in non-stop mode, zox\n"
                     "behaves as if always-inserted mode is on; if zox is controlling the\n"
                     "inferior in all-stop mode, zox behaves as if always-inserted mode is off."),
       .on_show = [](ui_file *stream, bool, cmd_element &, const char *value) {
         // Compares the characters through `string_view`, since `==` on two C strings would
         // compare addresses. With "auto" stored and the mode in effect being on, the message
         // reads "Always inserted breakpoint mode is auto (currently on)."
         if (std::string_view(value) == "auto") {
           fprintf_filtered(stream, _("Always inserted breakpoint mode is %s (currently %s).\n"),
                            value, breakpoints_always_inserted_mode() ? "on" : "off");
         } else {
           // "on" and "off" already say what is in effect, so the stored word is enough.
           fprintf_filtered(stream, _("Always inserted breakpoint mode is %s.\n"), value);
         }
       }});
}
