// The settings of `base/` and `output/`, which lie below the command tables.

#include "zox/base/internal_problem.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/cli/registration.h"
#include "zox/cli/settings.h"
#include "zox/output/pager.h"
#include "zox/output/printing.h"

namespace {

// The words that both the "quit" and the "corefile" setting of an internal problem accept.
constexpr const char *internal_problem_modes[] = {"ask", "yes", "no"};

void add_screen_settings() {
  // Width and height share this hook, so setting either one passes the current screen size on. It
  // ignores its argument, because set_screen_size takes none.
  auto tell_editor = [](bool) { set_screen_size(); };
  add_setshow_uinteger_cmd("width", class_support, chars_per_line, setlist, showlist,
                           {.set_doc = _("Set number of characters zox thinks are in a line."),
                            .show_doc = _("Show number of characters zox thinks are in a line."),
                            .shown_as = _("Number of characters zox thinks are in a line is %s.\n"),
                            .on_set = tell_editor});
  add_setshow_uinteger_cmd("height", class_support, lines_per_page, setlist, showlist,
                           {.set_doc = _("Set number of lines zox thinks are in a page."),
                            .show_doc = _("Show number of lines zox thinks are in a page."),
                            .shown_as = _("Number of lines zox thinks are in a page is %s.\n"),
                            .on_set = tell_editor});
  add_setshow_boolean_cmd("pagination", class_support, pagination_enabled, setlist, showlist,
                          {.set_doc = _("Set state of pagination."),
                           .show_doc = _("Show state of pagination."),
                           .shown_as = _("State of pagination is %s.\n")});
  // Tested once, while the commands are being registered; turning the flag on afterwards does not
  // add "am" and "sm". Both write the same variable as "set pagination", so "show pagination"
  // reflects whichever was used last.
  if (xdb_commands) {
    add_com(
        "am", class_support, [](std::string_view, bool) { pagination_enabled = true; },
        _("Enable pagination"));
    add_com(
        "sm", class_support, [](std::string_view, bool) { pagination_enabled = false; },
        _("Disable pagination"));
  }
}

void add_printing_settings() {
  add_setshow_boolean_cmd(
      "demangle", class_support, demangle, setprintlist, showprintlist,
      {.set_doc = _("Set demangling of encoded C++/ObjC names when displaying symbols."),
       .show_doc = _("Show demangling of encoded C++/ObjC names when displaying symbols."),
       .shown_as = _("Demangling of encoded C++/ObjC names when displaying symbols is %s.\n")});
  add_setshow_boolean_cmd(
      "sevenbit-strings", class_support, sevenbit_strings, setprintlist, showprintlist,
      {.set_doc = _("Set printing of 8-bit characters in strings as \\nnn."),
       .show_doc = _("Show printing of 8-bit characters in strings as \\nnn."),
       .shown_as = _("Printing of 8-bit characters in strings as \\nnn is %s.\n")});
  add_setshow_boolean_cmd(
      "asm-demangle", class_support, asm_demangle, setprintlist, showprintlist,
      {.set_doc = _("Set demangling of C++/ObjC names in disassembly listings."),
       .show_doc = _("Show demangling of C++/ObjC names in disassembly listings."),
       .shown_as = _("Demangling of C++/ObjC names in disassembly listings is %s.\n")});
  // Unlike the settings above, which go into the print lists, this one goes into the debug lists
  // and the maintenance class, so it is reached through "set debug" and not "set print".
  add_setshow_boolean_cmd(
      "timestamp", class_maintenance, debug_timestamp, setdebuglist, showdebuglist,
      {.set_doc = _("Set timestamping of debugging messages."),
       .show_doc = _("Show timestamping of debugging messages."),
       .help_doc = _("When set, debugging messages will be marked with seconds and microseconds."),
       .shown_as = _("Timestamping debugging messages is %s.\n")});
}

// The subcommands of one internal problem, with separate lists for its "set" and "show" prefixes.
// The commands are registered into these lists, so an instance has to last as long as the command
// tables do.
struct problem_lists {
  cmd_list set;
  cmd_list show;
};

void add_internal_problem_command(internal_problem &problem, problem_lists &lists) {
  const char *name = problem.name;
  // Puts the problem's name into each help text and prefix, so one function serves every kind of
  // problem. The formats passed in must contain exactly one %s.
  auto naming = [name](const char *format) { return string_printf(format, name); };
  // The prefixes come first and the settings are then hung below them. For a problem named N this
  // yields "maintenance set N quit" and "maintenance show N quit", and the same pair for
  // "corefile". Words that are unknown after the prefix are refused.
  add_prefix_cmd(name, class_maintenance, not_just_help_class_command,
                 naming(_("Configure what ZOX does when %s is detected.")), lists.set,
                 naming("maintenance set %s "), unknown_words::refuse, maintenance_set_cmdlist);
  add_prefix_cmd(name, class_maintenance, not_just_help_class_command,
                 naming(_("Show what ZOX does when %s is detected.")), lists.show,
                 naming("maintenance show %s "), unknown_words::refuse, maintenance_show_cmdlist);

  // The chosen word is stored in the problem itself, so the error and the warning problem are
  // configured independently of each other.
  add_setshow_enum_cmd(
      "quit", class_maintenance, internal_problem_modes, problem.should_quit, lists.set, lists.show,
      {.set_doc = naming(_("Set whether ZOX should quit when an %s is detected")),
       .show_doc = naming(_("Show whether ZOX will quit when an %s is detected"))});
  add_setshow_enum_cmd(
      "corefile", class_maintenance, internal_problem_modes, problem.should_dump_core, lists.set,
      lists.show,
      {.set_doc = naming(_("Set whether ZOX should create a core file of ZOX when %s is detected")),
       .show_doc =
           naming(_("Show whether ZOX will create a core file of ZOX when %s is detected"))});
}

}  // namespace

void initialize_utils() {
  init_page_info();
  add_screen_settings();
  add_printing_settings();
}

void _initialize_utils() {
  // Static, because the command tables go on using these lists after this function returns. Each
  // problem has its own pair, since both define "quit" and "corefile" and would clash in a shared
  // list.
  static problem_lists error_lists;
  static problem_lists warning_lists;
  add_internal_problem_command(internal_error_problem, error_lists);
  add_internal_problem_command(internal_warning_problem, warning_lists);
}

void _initialize_observer() {
  // An integer setting and not a boolean, so it can hold a level; zero turns the observer messages
  // off.
  add_setshow_zinteger_cmd("observer", class_maintenance, observer_debug, setdebuglist,
                           showdebuglist,
                           {.set_doc = _("Set observer debugging."),
                            .show_doc = _("Show observer debugging."),
                            .help_doc = _("When non-zero, observer debugging is enabled."),
                            .shown_as = _("Observer debugging is %s.\n")});
}
