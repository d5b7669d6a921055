/*
 * Joins the line editor's history list to the debugger's settings, to the history file and to the
 * command that lists old entries. The settings may be changed before init_history runs; it then
 * lets the environment override them, fills in defaults, applies the size and reads the file.
 * Typed lines go through expand_history_references and add_to_history, and save_history writes the
 * list back. The variables at the top are shared by the settings and these functions.
 */
#include "zox/cli/history.h"

#include <cstdio>

#include <readline/history.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/cli/registration.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"

namespace {

constexpr int default_history_size = 256;
constexpr int entries_shown = 10;

bool history_expansion_p = false;
bool write_history_p = false;
// Zero at start-up, which init_history takes as a request for the default; INT_MAX means no limit.
int history_size = 0;
std::string history_filename;
bool history_was_read = false;

void apply_history_size() {
  // The negative value is replaced and the editor told before the error is raised, since error()
  // does not return. The setting and the editor's limit thus agree even then.
  const bool negative = history_size < 0;
  if (negative) history_size = INT_MAX;
  if (history_size == INT_MAX) {
    unstifle_history();
  } else {
    stifle_history(history_size);
  }
  if (negative) error(_("History size must be non-negative"));
}

// Works with indices from 0, while the user sees numbers counted from `history_base`, that of the
// oldest entry kept. With 30 entries numbered from 1, no argument shows 21 to 30. An argument of
// 12 gives index 12 - 1 - 5 = 6 and shows 7 to 16, and a `+` after that shows 17 to 26.
void show_commands(std::string_view args, bool from_tty) {
  static int next_to_show = 0;
  const int length = std::min(history_length, history_size);
  const int last_page = std::max(length - entries_shown, 0);

  LONGEST wanted = last_page;
  if (args == "+") {
    wanted = next_to_show;
  } else if (!args.empty()) {
    wanted = std::max<LONGEST>(parse_and_eval_long(args), 0) - history_base - entries_shown / 2;
  }
  // Continuing from the end shows nothing, rather than the last page again.
  const bool exhausted = args == "+" && next_to_show >= length;
  // The clamp keeps pages full: if 26 of 30 entries have been shown, `+` starts at index 20 and
  // repeats six of them rather than showing four.
  const int first = exhausted ? length : std::clamp<LONGEST>(wanted, 0, last_page);

  for (int index = first; index < std::min(first + entries_shown, length); ++index) {
    printf_filtered("%5d  %s\n", history_base + index, history_get(history_base + index)->line);
  }
  next_to_show = first + entries_shown;
  // Lets an empty line go on to the next page instead of showing the same one again.
  if (from_tty && !args.empty()) repeat_with_arguments("+");
}

}  // namespace

void init_history() {
  if (const char *size = std::getenv("HISTSIZE")) {
    history_size = leading_int(size);
    // Replaced here so that apply_history_size does not raise its error for a value from the
    // environment.
    if (history_size < 0) history_size = INT_MAX;
  } else if (history_size == 0) {
    history_size = default_history_size;
  }
  apply_history_size();

  if (const char *file = std::getenv("ZOXHISTFILE")) {
    history_filename = file;
  } else if (history_filename.empty()) {
    history_filename = current_directory + "/.zox_history";
  }
  read_history(history_filename.c_str());
  history_was_read = true;
}

void save_history() {
  // Before the file has been read, writing it would throw its contents away.
  if (!write_history_p || !history_was_read || history_filename.empty()) return;
  if (int failure = write_history(history_filename.c_str())) {
    print_sys_errmsg(history_filename, failure);
  }
}

bool expand_history_references(std::string &line) {
  if (!history_expansion_p) return true;
  char *expansion;
  // The expansion is allocated by the library even when nothing changed, so it is copied and freed
  // before any return. The outcome is 0 for no change and negative for a wrong reference; the text
  // is then the error message, which is printed while `line` stays as typed.
  const int outcome = history_expand(line.data(), &expansion);
  const std::string text = expansion;
  std::free(expansion);
  if (outcome == 0) return true;
  printf_unfiltered("%s\n", text.c_str());
  if (outcome > 0) line = text;
  return outcome > 0;
}

void add_to_history(const std::string &line) { add_history(line.c_str()); }

void register_history_commands() {
  add_prefix_cmd(
      "history", class_support,
      list_subcommands(_("\"set history\" must be followed by the name of a history subcommand.\n"),
                       sethistlist, "set history "),
      _("Generic command for setting command history parameters."), sethistlist, "set history ",
      unknown_words::refuse, setlist);
  add_prefix_cmd("history", class_support, show_all_settings(showhistlist),
                 _("Generic command for showing command history parameters."), showhistlist,
                 "show history ", unknown_words::refuse, showlist);
  add_cmd("commands", class_none, show_commands,
          _("Show the history of commands you typed.\n"
            "You can supply a command number to start with, or a `+' to start after\n"
            "the previous command number shown."),
          showlist);

  add_setshow_boolean_cmd("expansion", class_none, history_expansion_p, sethistlist, showhistlist,
                          {.set_doc = _("Set history expansion on command input."),
                           .show_doc = _("Show history expansion on command input."),
                           .help_doc = _("Without an argument, history expansion is enabled."),
                           .shown_as = _("History expansion on command input is %s.\n")});
  add_setshow_boolean_cmd(
      "save", class_none, write_history_p, sethistlist, showhistlist,
      {.set_doc = _("Set saving of the history record on exit."),
       .show_doc = _("Show saving of the history record on exit."),
       .help_doc = _("Use \"on\" to enable the saving, and \"off\" to disable it.\n"
                     "Without an argument, saving is enabled."),
       .shown_as = _("Saving of the history record on exit is %s.\n")});
  // The hook passes a size changed in mid-session on to the editor, which drops the oldest entries
  // beyond it.
  add_setshow_integer_cmd(
      "size", class_none, history_size, sethistlist, showhistlist,
      {.set_doc = _("Set the size of the command history,"),
       .show_doc = _("Show the size of the command history,"),
       .help_doc = _("ie. the number of previous commands to keep a record of."),
       .shown_as = _("The size of the command history is %s.\n"),
       .on_set = [](bool) { apply_history_size(); }});
  add_setshow_filename_cmd(
      "filename", class_none, history_filename, sethistlist, showhistlist,
      {.set_doc = _("Set the filename in which to record the command history"),
       .show_doc = _("Show the filename in which to record the command history"),
       .help_doc = _("(the list of previous commands of which a record is kept)."),
       .shown_as = _("The filename in which to record the command history is \"%s\".\n")});
}
