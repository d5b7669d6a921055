// Breakpoints and watchpoints made by a front end, and their command lists.

#include <cerrno>
#include <cstdlib>

#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/script.h"
#include "zox/mi/mi_cmds.h"
#include "zox/output/ui_out.h"
#include "zox/value/convenience.h"

namespace {

// Stays true from the first insertion on, so that breakpoint_notify is attached once for each kind
// of event; attached again, it would describe the same breakpoint twice in one answer.
bool mi_breakpoint_observers_installed = false;
/// Only while "-break-insert" makes its breakpoint do the observers describe what changed.
bool mi_can_breakpoint_notify = false;

void breakpoint_notify(int number) {
  if (mi_can_breakpoint_notify) zox_breakpoint_query(uiout, number);
}

/// A breakpoint is made before its condition is parsed; an insertion that then fails answers an
/// error, and so must leave no breakpoint behind, nor use up a number.
void take_back_breakpoints_after(int last_number) {
  // If the last number was 4 and the failed insertion made breakpoint 5, breakpoint 5 goes here
  // and the count below returns to 4, so the next insertion gets 5 again.
  delete_breakpoints_if([last_number](breakpoint *b) { return b->number > last_number; });
  if (breakpoint_count == last_number) return;
  breakpoint_count = last_number;
  // The convenience variable has to follow the count. A count of 0 means that no breakpoint was
  // numbered before, so the variable is cleared rather than set to 0.
  if (last_number > 0)
    set_internalvar_integer(lookup_internalvar("bpnum"), last_number);
  else
    clear_internalvar(lookup_internalvar("bpnum"));
}

}  // namespace

void mi_cmd_break_insert(std::string_view, std::span<const std::string> argv) {
  enum {
    HARDWARE_OPT,
    TEMP_OPT,
    CONDITION_OPT,
    IGNORE_COUNT_OPT,
    THREAD_OPT,
    PENDING_OPT,
    DISABLE_OPT
  };
  static constexpr mi_opt options[] = {{"h", HARDWARE_OPT, false}, {"t", TEMP_OPT, false},
                                       {"c", CONDITION_OPT, true}, {"i", IGNORE_COUNT_OPT, true},
                                       {"p", THREAD_OPT, true},    {"f", PENDING_OPT, false},
                                       {"d", DISABLE_OPT, false}};
  bool hardware = false, temporary = false, pending = false, enabled = true;
  std::optional<std::string> condition;
  int ignore_count = 0;
  int thread = -1;
  int optind = 0;
  const std::string *optarg;
  for (int option;
       (option = mi_getopt("mi_cmd_break_insert", argv, options, optind, optarg)) >= 0;) {
    switch (option) {
    case HARDWARE_OPT: hardware = true; break;
    case TEMP_OPT: temporary = true; break;
    case CONDITION_OPT: condition = *optarg; break;
    case IGNORE_COUNT_OPT: ignore_count = static_cast<int>(std::atol(optarg->c_str())); break;
    case THREAD_OPT: thread = static_cast<int>(std::atol(optarg->c_str())); break;
    case PENDING_OPT: pending = true; break;
    case DISABLE_OPT: enabled = false; break;
    }
  }
  if (optind >= static_cast<int>(argv.size())) error(_("mi_cmd_break_insert: Missing <location>"));
  if (optind + 1 < static_cast<int>(argv.size()))
    error(_("mi_cmd_break_insert: Garbage following <location>"));

  if (!std::exchange(mi_breakpoint_observers_installed, true)) {
    observer_attach_breakpoint_created(breakpoint_notify);
    observer_attach_breakpoint_modified(breakpoint_notify);
    observer_attach_breakpoint_deleted(breakpoint_notify);
  }

  const int last_number_before = breakpoint_count;
  mi_can_breakpoint_notify = true;
  // The exception is held back here so that the notify flag is cleared on failure as well as on
  // success. The order after it matters too: with the flag already off, the deletions in
  // take_back_breakpoints_after are not described to the front end.
  const exception_record failure = catch_exception(uiout, [&] {
    set_breakpoint(get_current_arch(), argv[optind], condition, hardware, temporary, thread,
                   ignore_count, pending, enabled);
  });
  mi_can_breakpoint_notify = false;
  if (failure) {
    take_back_breakpoints_after(last_number_before);
    throw_exception(failure);
  }
}

void mi_cmd_break_watch(std::string_view, std::span<const std::string> argv) {
  enum watch_type { REG_WATCH, READ_WATCH, ACCESS_WATCH };
  static constexpr mi_opt options[] = {{"r", READ_WATCH, false}, {"a", ACCESS_WATCH, false}};
  watch_type kind = REG_WATCH;
  int optind = 0;
  const std::string *optarg;
  // The option numbers are the enumerators of watch_type themselves, so the cast needs no table.
  // If both options are given the last one wins: "-r -a" makes an access watchpoint.
  for (int option; (option = mi_getopt("mi_cmd_break_watch", argv, options, optind, optarg)) >= 0;)
    kind = static_cast<watch_type>(option);
  if (optind >= static_cast<int>(argv.size())) error(_("mi_cmd_break_watch: Missing <expression>"));
  if (optind + 1 < static_cast<int>(argv.size()))
    error(_("mi_cmd_break_watch: Garbage following <expression>"));

  const std::string &expression = argv[optind];
  switch (kind) {
  case REG_WATCH: watch_command(expression, false); break;
  case READ_WATCH: rwatch_command(expression, false); break;
  case ACCESS_WATCH: awatch_command(expression, false); break;
  }
}

void mi_cmd_break_commands(std::string_view command, std::span<const std::string> argv) {
  if (argv.empty()) error(_("USAGE: %s <BKPT> [<COMMAND> [<COMMAND>...]]"), c_str(command));

  const char *text = argv[0].c_str();
  char *end;
  // Base 0 accepts decimal, hexadecimal and octal, so "0x10" is 16 and "010" is 8. An end pointer
  // that has not moved means no digits, as in "abc"; one that stops early means trailing text, as
  // in "5x".
  const long number = std::strtol(text, &end, 0);
  if (end == text) error(_("breakpoint number argument \"%s\" is not a number."), text);
  if (*end != '\0') error(_("junk at the end of breakpoint number argument \"%s\"."), text);
  breakpoint *b = get_breakpoint(static_cast<int>(number));
  if (!b) error(_("breakpoint %d not found."), static_cast<int>(number));

  size_t next = 1;
  // Each argument after the number stands for one line of input, and running out of them ends the
  // input. The whole list is read before it is given to the breakpoint, so an error while reading
  // leaves the earlier commands in place.
  command_lines commands = read_command_lines_1(
      [&]() -> std::optional<std::string> {
        if (next >= argv.size()) return std::nullopt;
        return argv[next++];
      },
      true);
  breakpoint_set_commands(b, std::move(commands));
}
