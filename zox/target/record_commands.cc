// The user's side of process record: the "record" commands, "info record", the record settings,
// and the layer's bookmarks, which are instruction numbers.

#include <cstring>

#include "zox/arch/regcache.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/help.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/target/exec.h"
#include "zox/target/record.h"
#include "zox/target/record_save.h"
#include "zox/target/target.h"

namespace {

// Connects what the user types to the execution log, a list headed by record_first in which
// record_list marks the current position. Several handlers first test whether the layer is pushed
// or replaying, then report on the log or cut it. Moves to another instruction, whether typed as a
// number or given as a bookmark, meet in record_goto_insn, which applies log entries one by one
// until record_list reaches the target. _initialize_record hangs the handlers and settings on the
// command lists declared here.
cmd_list record_cmdlist, set_record_cmdlist, show_record_cmdlist, info_record_cmdlist;

const char *const not_started = "Process record is not started.\n";

std::string insn_text(ULONGEST number) { return std::to_string(number); }

// substr clamps its count, so a text shorter than the word compares unequal instead of reading
// past its end. "started" starts with "start", but "sta" does not.
bool starts_with(std::string_view text, std::string_view word) {
  return text.substr(0, word.size()) == word;
}

/// The `record_end` entry that the argument names, or null.
record_entry *find_goto_target(std::string_view arg) {
  // These words are tried before the expression parser, so an argument such as "endian" goes to
  // the end of the log even if the program has a variable of that name.
  if (starts_with(arg, "start") || starts_with(arg, "begin")) return &record_first;
  if (starts_with(arg, "end")) {
    // The tail need not be a `record_end`, so the walk runs to the last entry and then back to the
    // nearest `record_end`. Starting at record_list is enough, since the tail is never behind it.
    record_entry *entry = record_list;
    while (entry->next) entry = entry->next.get();
    while (entry->prev && entry->type != record_end) entry = entry->prev;
    return entry;
  }
  // The argument is an expression, so "goto 10+5" looks for 15. A negative result wraps to a huge
  // unsigned number and so normally finds nothing.
  const ULONGEST wanted = static_cast<ULONGEST>(parse_and_eval_long(arg));
  for (record_entry *entry = &record_first; entry; entry = entry->next.get()) {
    // Register and memory entries are passed over: stopping at one would leave an instruction half
    // applied.
    if (entry->type == record_end && entry->insn_number == wanted) return entry;
  }
  return nullptr;
}

void cmd_record_start(std::string_view, bool from_tty) {
  execute_command("target record", from_tty);
}

void cmd_record_delete(std::string_view, bool from_tty) {
  if (!record_is_pushed()) {
    printf_unfiltered(_("%s"), _(not_started));
    return;
  }
  // Only what lies after the current position is deleted, so outside replay there is nothing to
  // delete.
  if (!record_is_replaying()) {
    printf_unfiltered(_("Already at end of record list.\n"));
    return;
  }
  if (from_tty && !query(_("Delete the log from this point forward and begin to record the "
                           "running message at current PC?"))) {
    return;
  }
  record_list_release_following(record_list);
}

void cmd_record_stop(std::string_view, bool) {
  if (!record_is_pushed()) {
    printf_unfiltered(_("%s"), _(not_started));
    return;
  }
  unpush_target(target_stack);
  printf_unfiltered(_("Process record is stopped and all execution logs are deleted.\n"));
}

void cmd_record_goto(std::string_view arg, bool from_tty) {
  // An empty argument has to stop here, before find_goto_target hands it to the expression parser.
  // Bookmarks pass this check too, so a bookmark of two quotes with nothing between them is
  // refused.
  if (arg.empty()) error(_("Command requires an argument (insn number to go to)."));
  record_goto_insn(arg, from_tty);
}

void cmd_record_restore(std::string_view args, bool from_tty) {
  // The core file is opened first because record_restore_from_core reads the log through core_quv
  // and gives up when that is null.
  core_file_command(args, from_tty);
  record_ops.to_open(args, from_tty);
}

void info_record_command(std::string_view, bool) {
  if (record_is_pushed()) {
    printf_filtered(record_is_replaying() ? _("Replay mode:\n") : _("Record mode:\n"));
    // record_first is only the head of the list, so the search starts after it. A log that has
    // entries but no `record_end` yet is reported as empty.
    record_entry *first = record_first.next.get();
    while (first && first->type != record_end) first = first->next.get();
    if (!first) {
      printf_filtered(_("No instructions have been logged.\n"));
    } else {
      printf_filtered(_("Lowest recorded instruction number is %s.\n"),
                      insn_text(first->insn_number).c_str());
      if (record_is_replaying()) {
        printf_filtered(_("Current instruction number is %s.\n"),
                        insn_text(record_list->insn_number).c_str());
      }
      // The highest number and the count are kept apart because the oldest instructions can be
      // dropped: a log holding numbers 51 to 150 has 100 instructions.
      printf_filtered(_("Highest recorded instruction number is %s.\n"),
                      insn_text(record_insn_count).c_str());
      printf_filtered(_("Log contains %d instructions.\n"), record_insn_num);
    }
  } else {
    printf_filtered(_("target record is not active.\n"));
  }
  printf_filtered(_("Max logged instructions is %d.\n"), static_cast<int>(record_effective_max()));
}

void set_record_command(std::string_view, bool) {
  printf_unfiltered(_("\"set record\" must be followed by an apporpriate subcommand.\n"));
  help_list(set_record_cmdlist, "set record ", class_none, zox_stdout);
}

void show_record_command(std::string_view, bool from_tty) {
  cmd_show_list(show_record_cmdlist, from_tty);
}

}  // namespace

// Moves the program by applying the entries between here and the target, so the cost grows with
// the distance. Both checks come before anything moves, so a bad argument leaves the program as it
// was.
void record_goto_insn(std::string_view arg, bool from_tty) {
  const std::string typed(arg);
  record_entry *target = find_goto_target(arg);
  if (!target) error(_("Target insn '%s' not found."), typed.c_str());
  if (target == record_list) error(_("Already at insn '%s'."), typed.c_str());
  // The direction comes from the numbers, so they must rise along the list. From number 120, "goto
  // 100" walks back along `prev` and "goto 140" forward along `next`.
  const bool forward = target->insn_number > record_list->insn_number;
  printf_filtered(forward ? _("Go forward to insn number %s\n")
                          : _("Go backward to insn number %s\n"),
                  insn_text(target->insn_number).c_str());

  regcache *cache = get_current_regcache();
  zoxarch *arch = get_regcache_arch(cache);
  {
    record_operation_disabled disabled;
    if (forward) {
      // The current entry is already in force, so the forward walk starts at the next one, and it
      // applies the target as well before stopping.
      record_list = record_list->next.get();
      for (;;) {
        record_exec_insn(cache, arch, record_list);
        if (record_list == target) break;
        record_list = record_list->next.get();
      }
    } else {
      // Going back, the current entry is undone first and the target is not touched, since the
      // state wanted is the one just after it.
      while (record_list != target) {
        record_exec_insn(cache, arch, record_list);
        record_list = record_list->prev;
      }
    }
  }
  // The walk changed registers and memory underneath the frame code, so the cached state must go
  // before a frame is selected and printed; otherwise the old location could be shown.
  registers_changed();
  reinit_frame_cache();
  print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
  (void)from_tty;
}

// A bookmark is the decimal instruction number, so it is of use only while that instruction stays
// in the log. At a register or memory entry there is no finished instruction to name, and the
// result is empty.
std::optional<std::string> record_get_bookmark(std::string_view, bool) {
  if (record_list->type != record_end) {
    if (record_debug) fprintf_unfiltered(zox_stdlog, "record_get_bookmark returns NULL\n");
    return std::nullopt;
  }
  std::string text = insn_text(record_list->insn_number);
  if (record_debug)
    fprintf_unfiltered(zox_stdlog, "record_get_bookmark returns %s\n", text.c_str());
  return text;
}

void record_goto_bookmark(std::string_view bookmark, bool from_tty) {
  const std::string typed(bookmark);
  if (record_debug)
    fprintf_unfiltered(zox_stdlog, "record_goto_bookmark receives %s\n", typed.c_str());
  if (!bookmark.empty() && (bookmark.front() == '\'' || bookmark.front() == '"')) {
    // The size is tested as well because a lone quote is both front and back and would pass as
    // balanced. With matching quotes, '15' becomes 15.
    if (bookmark.size() < 2 || bookmark.back() != bookmark.front()) {
      error(_("Unbalanced quotes: %s"), typed.c_str());
    }
    bookmark = bookmark.substr(1, bookmark.size() - 2);
  }
  cmd_record_goto(bookmark, from_tty);
}

void _initialize_record() {
  _initialize_record_target();

  add_setshow_zinteger_cmd("record", class_maintenance, record_debug, setdebuglist, showdebuglist,
                           {.set_doc = _("Set debugging of record/replay feature."),
                            .show_doc = _("Show debugging of record/replay feature."),
                            .help_doc = _("When enabled, debugging output for record/replay "
                                          "feature is displayed."),
                            .shown_as = _("Debugging of process record target is %s.\n")});

  // Unlike the set, show and info prefixes below, this one accepts unknown words after it;
  // cmd_record_start ignores its argument.
  cmd_element *record = add_prefix_cmd("record", class_obscure, cmd_record_start,
                                       _("Abbreviated form of \"target record\" command."),
                                       record_cmdlist, "record ", unknown_words::accept, cmdlist);
  set_cmd_completer(record, filename_completer);
  add_com_alias("rec", "record", class_obscure, alias_kind::listed);

  add_prefix_cmd("record", class_support, set_record_command, _("Set record options"),
                 set_record_cmdlist, "set record ", unknown_words::refuse, setlist);
  // Each "record" prefix lives in a different parent list, so each needs a "rec" alias of its own.
  add_alias_cmd("rec", "record", class_obscure, alias_kind::listed, setlist);
  add_prefix_cmd("record", class_support, show_record_command, _("Show record options"),
                 show_record_cmdlist, "show record ", unknown_words::refuse, showlist);
  add_alias_cmd("rec", "record", class_obscure, alias_kind::listed, showlist);
  add_prefix_cmd("record", class_support, info_record_command, _("Info record options"),
                 info_record_cmdlist, "info record ", unknown_words::refuse, infolist);
  add_alias_cmd("rec", "record", class_obscure, alias_kind::listed, infolist);

  cmd_element *save = add_cmd("save", class_obscure, cmd_record_save,
                              _("Save the execution log to a file.\n"
                                "Argument is optional filename.\n"
                                "Default filename is 'zox_record.<process_id>'."),
                              record_cmdlist);
  set_cmd_completer(save, filename_completer);
  cmd_element *restore =
      add_cmd("restore", class_obscure, cmd_record_restore,
              _("Restore the execution log from a file.\n"
                "Argument is filename.  File must be created with 'record save'."),
              record_cmdlist);
  set_cmd_completer(restore, filename_completer);
  add_cmd("delete", class_obscure, cmd_record_delete,
          _("Delete the rest of execution log and start recording it anew."), record_cmdlist);
  add_alias_cmd("d", "delete", class_obscure, alias_kind::listed, record_cmdlist);
  add_alias_cmd("del", "delete", class_obscure, alias_kind::listed, record_cmdlist);
  add_cmd("stop", class_obscure, cmd_record_stop, _("Stop the record/replay target."),
          record_cmdlist);
  add_alias_cmd("s", "stop", class_obscure, alias_kind::listed, record_cmdlist);

  add_setshow_boolean_cmd(
      "stop-at-limit", class_none, record_stop_at_limit, set_record_cmdlist, show_record_cmdlist,
      {.set_doc = _("Set whether record/replay stops when record/replay buffer becomes full."),
       .show_doc = _("Show whether record/replay stops when record/replay buffer becomes full."),
       .help_doc = _("Default is ON.\n"
                     "When ON, if the record/replay buffer becomes full, ask user what to do.\n"
                     "When OFF, if the record/replay buffer becomes full,\n"
                     "delete the oldest recorded instruction to make room for each new one.")});
  // The hook runs when the user changes the limit. record_restore_from_core can also raise
  // record_insn_max_num, but it assigns the variable directly and does not go through this hook.
  add_setshow_uinteger_cmd(
      "insn-number-max", class_none, record_insn_max_num, set_record_cmdlist, show_record_cmdlist,
      {.set_doc = _("Set record/replay buffer limit."),
       .show_doc = _("Show record/replay buffer limit."),
       .help_doc = _("Set the maximum number of instructions to be stored in the\n"
                     "record/replay buffer.  Zero means unlimited.  Default is 200000."),
       .on_set = [](bool) { set_record_insn_max_num(); }});

  add_cmd("goto", class_obscure, cmd_record_goto,
          _("Restore the program to its state at instruction number N.\n"
            "Argument is instruction number, as shown by 'info record'."),
          record_cmdlist);
}
