// The event catchpoints' operations, the exception catchpoints' printing, and the "catch" and
// "tcatch" commands.

#include "zox/breakpoint/catchpoint.h"

#include "zox/arch/syscalls.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/target/target.h"
#include "zox/target/waitstatus.h"
#include "zox/value/printing.h"

namespace {

// Subcommands of "catch" and "tcatch". add_catch_command puts each event into both lists, which
// initialize_catchpoints ties to the two prefix commands.
cmd_list catch_cmdlist;
cmd_list tcatch_cmdlist;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

/// The whole argument must be empty or "if CONDITION".
std::optional<std::string> parse_catch_arguments(std::string_view arg) {
  while (!arg.empty() && is_space(arg.front())) arg.remove_prefix(1);
  std::optional<std::string> condition;
  // White space must follow the word, so "if x > 0" gives the condition "x > 0", while a bare "if"
  // or "iffy" falls through to the junk error. The condition's text is not parsed here.
  if (arg.size() > 2 && arg.substr(0, 2) == "if" && is_space(arg[2])) {
    arg.remove_prefix(3);
    while (!arg.empty() && is_space(arg.front())) arg.remove_prefix(1);
    condition = std::string(arg);
    arg = {};
  }
  if (!arg.empty()) error(_("Junk at end of arguments."));
  return condition;
}

/// Whether the last event reported for the current thread is of that kind.
bool last_event_is(target_waitkind kind, target_waitstatus *status) {
  // status is filled in even when the answer is false. The thread is compared too, because the
  // last event may have come from another thread than the current one.
  ptid which;
  get_last_target_status(&which, status);
  return status->kind == kind && which == inferior_ptid;
}

int current_pid() { return ptid_get_pid(inferior_ptid); }

// These catchpoints have no address; they ask the target to report events of the process that is
// current at the time of the call. Insertion passes back no result, while removal returns the
// target's.
void insert_catch_fork(breakpoint *) { current_target.to_insert_fork_catchpoint(current_pid()); }
int remove_catch_fork(breakpoint *) {
  return current_target.to_remove_fork_catchpoint(current_pid());
}
void insert_catch_vfork(breakpoint *) { current_target.to_insert_vfork_catchpoint(current_pid()); }
int remove_catch_vfork(breakpoint *) {
  return current_target.to_remove_vfork_catchpoint(current_pid());
}
void insert_catch_exec(breakpoint *) { current_target.to_insert_exec_catchpoint(current_pid()); }
int remove_catch_exec(breakpoint *) {
  return current_target.to_remove_exec_catchpoint(current_pid());
}

// A hit keeps the other process's id in the breakpoint, where the stop message and
// print_one_forked read it later. Each hit overwrites the one before; a miss leaves it alone.
int breakpoint_hit_forked(breakpoint *b, target_waitkind kind) {
  target_waitstatus status;
  if (!last_event_is(kind, &status)) return 0;
  b->forked_ptid = status.related_pid;
  return 1;
}
int breakpoint_hit_catch_fork(breakpoint *b) {
  return breakpoint_hit_forked(b, TARGET_WAITKIND_FORKED);
}
int breakpoint_hit_catch_vfork(breakpoint *b) {
  return breakpoint_hit_forked(b, TARGET_WAITKIND_VFORKED);
}
int breakpoint_hit_catch_exec(breakpoint *b) {
  target_waitstatus status;
  if (!last_event_is(TARGET_WAITKIND_EXECD, &status)) return 0;
  b->exec_pathname = status.execd_pathname;
  return 1;
}

// The message ends in a comma and a space since the returned action asks for the source position
// to be printed after it. The process id is the one that breakpoint_hit_catch_fork stored.
print_stop_action print_it_catch_fork(breakpoint *b) {
  annotate_catchpoint(b->number);
  printf_filtered(_("\nCatchpoint %d (forked process %d), "), b->number,
                  ptid_get_pid(b->forked_ptid));
  return PRINT_SRC_AND_LOC;
}
print_stop_action print_it_catch_vfork(breakpoint *b) {
  annotate_catchpoint(b->number);
  printf_filtered(_("\nCatchpoint %d (vforked process %d), "), b->number,
                  ptid_get_pid(b->forked_ptid));
  return PRINT_SRC_AND_LOC;
}
print_stop_action print_it_catch_exec(breakpoint *b) {
  annotate_catchpoint(b->number);
  printf_filtered(_("\nCatchpoint %d (exec'd %s), "), b->number,
                  b->exec_pathname.value_or("").c_str());
  return PRINT_SRC_AND_LOC;
}

// Event catchpoints have no address, yet their rows must fit the table: the Address cell is
// skipped when that column is shown, and the annotation moves on to field 5, What, in either case.
void print_event_address_column() {
  if (get_user_print_options().address_print) ui_out_field_skip(uiout, "addr");
  annotate_field(5);
}

void print_one_forked(breakpoint *b, const char *what) {
  print_event_address_column();
  ui_out_text(uiout, what);
  // null_ptid stands for no hit yet. After a fork that made process 4711 the column reads "fork,
  // process 4711".
  if (b->forked_ptid != null_ptid) {
    ui_out_text(uiout, ", process ");
    ui_out_field_int(uiout, "what", ptid_get_pid(b->forked_ptid));
    ui_out_spaces(uiout, 1);
  }
}
void print_one_catch_fork(breakpoint *b, bp_location **) { print_one_forked(b, "fork"); }
void print_one_catch_vfork(breakpoint *b, bp_location **) { print_one_forked(b, "vfork"); }
void print_one_catch_exec(breakpoint *b, bp_location **) {
  print_event_address_column();
  ui_out_text(uiout, "exec");
  // Unset until breakpoint_hit_catch_exec has recorded a hit, so a fresh catchpoint shows plain
  // "exec".
  if (b->exec_pathname) {
    ui_out_text(uiout, ", program \"");
    ui_out_field_string(uiout, "what", *b->exec_pathname);
    ui_out_text(uiout, "\" ");
  }
}

void print_mention_catch_fork(breakpoint *b) {
  printf_filtered(_("Catchpoint %d (fork)"), b->number);
}
void print_mention_catch_vfork(breakpoint *b) {
  printf_filtered(_("Catchpoint %d (vfork)"), b->number);
}
void print_mention_catch_exec(breakpoint *b) {
  printf_filtered(_("Catchpoint %d (exec)"), b->number);
}

// The kind is not stored but read off the location string: "__cxa_throw" contains "throw",
// "__cxa_begin_catch" does not. A missing string counts as a catch.
bool is_throw(const breakpoint *b) {
  return b->location_string && b->location_string->find("throw") != std::string::npos;
}

print_stop_action print_exception_catchpoint(breakpoint *b) {
  if (b->loc && b->loc->address != b->loc->requested_address) {
    breakpoint_adjustment_warning(b->loc->requested_address, b->loc->address, b->number, true);
  }
  annotate_catchpoint(b->number);
  const bool mi = ui_out_is_mi_like_p(uiout);
  ui_out_text(uiout, b->disposition == disp_del ? "Temporary catchpoint " : "Catchpoint ");
  // Plain output needs the number inside the sentence, as in "Catchpoint 3 (exception thrown), ".
  // MI-like output gets the same field further down, after the reason and the disposition, so
  // either kind has it once.
  if (!mi) ui_out_field_int(uiout, "bkptno", b->number);
  ui_out_text(uiout, is_throw(b) ? " (exception thrown), " : " (exception caught), ");
  if (mi) {
    ui_out_field_string(uiout, "reason", "breakpoint-hit");
    ui_out_field_string(uiout, "disp", bpdisp_text(b->disposition));
    ui_out_field_int(uiout, "bkptno", b->number);
  }
  return PRINT_SRC_AND_LOC;
}

// Does what print_code_place does for ordinary breakpoints, as print_one_row calls this in its
// stead: same pending test, same annotation fields 4 and 5, and the first location handed back
// through last_loc. What names the kind of event instead of a source position.
void print_one_exception_catchpoint(breakpoint *b, bp_location **last_loc) {
  if (get_user_print_options().address_print) {
    annotate_field(4);
    if (!b->loc || b->loc->shlib_disabled) {
      ui_out_field_string(uiout, "addr", "<PENDING>");
    } else {
      ui_out_field_core_addr(uiout, "addr", b->loc->arch, b->loc->address);
    }
  }
  annotate_field(5);
  if (b->loc) *last_loc = b->loc;
  ui_out_field_string(uiout, "what", is_throw(b) ? "exception throw" : "exception catch");
}

void print_mention_exception_catchpoint(breakpoint *b) {
  ui_out_text(uiout, b->disposition == disp_del ? "Temporary catchpoint " : "Catchpoint ");
  ui_out_field_int(uiout, "bkptno", b->number);
  ui_out_text(uiout, is_throw(b) ? " (throw)" : " (catch)");
}

}  // namespace

// Serves both the lasting and the temporary form; the difference lies in the breakpoint's
// disposition. breakpoint_hit has to run before print_it, which prints the process id that it
// stored.
const breakpoint_ops catch_fork_breakpoint_ops = {
    .insert = insert_catch_fork,
    .remove = remove_catch_fork,
    .breakpoint_hit = breakpoint_hit_catch_fork,
    .print_it = print_it_catch_fork,
    .print_one = print_one_catch_fork,
    .print_mention = print_mention_catch_fork,
};
const breakpoint_ops catch_vfork_breakpoint_ops = {
    .insert = insert_catch_vfork,
    .remove = remove_catch_vfork,
    .breakpoint_hit = breakpoint_hit_catch_vfork,
    .print_it = print_it_catch_vfork,
    .print_one = print_one_catch_vfork,
    .print_mention = print_mention_catch_vfork,
};
const breakpoint_ops catch_exec_breakpoint_ops = {
    .insert = insert_catch_exec,
    .remove = remove_catch_exec,
    .breakpoint_hit = breakpoint_hit_catch_exec,
    .print_it = print_it_catch_exec,
    .print_one = print_one_catch_exec,
    .print_mention = print_mention_catch_exec,
};
// Sets just the printing members, because these catchpoints stop at a function in code and need no
// event from the target.
const breakpoint_ops kro_v3_exception_catchpoint_ops = {
    .print_it = print_exception_catchpoint,
    .print_one = print_one_exception_catchpoint,
    .print_mention = print_mention_exception_catchpoint,
};

// Goes by type alone, so Ada catchpoints, created below as bp_breakpoint, do not count.
bool ep_is_catchpoint(const breakpoint *b) { return b->type == bp_catchpoint; }

// Makes the breakpoint without telling anyone: no observer call, no message, no location update. A
// caller that uses it directly has to see to those steps, as create_catchpoint does. ops is kept
// as a pointer, so the table must outlive the breakpoint.
breakpoint *create_catchpoint_without_mention(zoxarch *arch, bool temporary,
                                              std::optional<std::string> cond_string,
                                              const breakpoint_ops *ops) {
  // Carries a program space but no address, since an event belongs to no place in code.
  symtab_and_line sal;
  sal.pspace = current_program_space;
  breakpoint *b = set_raw_breakpoint(arch, sal, bp_catchpoint);
  b->number = next_breakpoint_number();
  b->cond_string = std::move(cond_string);
  b->thread = -1;
  b->location_string.reset();
  b->enable_state = bp_enabled;
  b->disposition = temporary ? disp_del : disp_keep;
  b->ops = ops;
  return b;
}

breakpoint *create_catchpoint(zoxarch *arch, bool temporary, std::optional<std::string> cond_string,
                              const breakpoint_ops *ops) {
  // The fields set by the helper are in place before the observers hear the number. print_mention
  // writes no newline, so one is printed after it, and locations are updated last. ops and its
  // print_mention must not be null.
  breakpoint *b = create_catchpoint_without_mention(arch, temporary, std::move(cond_string), ops);
  observer_notify_breakpoint_created(b->number);
  ops->print_mention(b);
  printf_filtered("\n");
  update_breakpoint_locations();
  return b;
}

ada_breakpoint_services ada_breakpoints;

// The moves below empty the caller's by-value copy of the location data. Its ops must be set, as
// print_mention is called through it. Once the fields are filled, the steps follow the order of
// create_catchpoint.
breakpoint *create_ada_exception_breakpoint(zoxarch *arch, ada_exception_location where,
                                            bool temporary, bool from_tty) {
  if (from_tty) {
    // Done before the new breakpoint exists, so that it is not described as one of the others.
    describe_other_breakpoints(where.sal.pspace ? where.sal.pspace : current_program_space,
                               where.sal.pc, -1);
  }
  breakpoint *b = set_raw_breakpoint(arch, where.sal, bp_breakpoint);
  b->number = next_breakpoint_number();
  b->enable_state = bp_enabled;
  b->disposition = temporary ? disp_del : disp_keep;
  b->ignore_count = 0;
  // The condition is kept in two forms: this one with the location, and its text in cond_string
  // below.
  b->loc->cond = std::move(where.condition);
  b->location_string = std::move(where.location_string);
  b->exp_string = std::move(where.exception_name);
  b->cond_string = std::move(where.condition_string);
  b->lang = language_ada;
  b->thread = -1;
  b->ops = where.ops;
  observer_notify_breakpoint_created(b->number);
  b->ops->print_mention(b);
  printf_filtered("\n");
  update_breakpoint_locations();
  return b;
}

namespace {

void catch_fork_command_1(std::string_view arg, int context, bool) {
  // Parsed before anything is created, so junk after the command raises its error without leaving
  // a catchpoint behind.
  std::optional<std::string> condition = parse_catch_arguments(arg);
  // The context packs two choices: odd values mean vfork, values below 2 mean temporary. So 0 is
  // "tcatch fork", 1 "tcatch vfork", 2 "catch fork" and 3 "catch vfork", matching the numbers
  // given at registration.
  const bool vfork = context == 1 || context == 3;
  breakpoint *b =
      create_catchpoint(get_current_arch(), context < 2, std::move(condition),
                        vfork ? &catch_vfork_breakpoint_ops : &catch_fork_breakpoint_ops);
  // Marks the catchpoint as not hit yet; print_one_forked shows a process for any other value.
  b->forked_ptid = null_ptid;
}

void catch_exec_command_1(std::string_view arg, int context, bool) {
  std::optional<std::string> condition = parse_catch_arguments(arg);
  create_catchpoint(get_current_arch(), context == 1, std::move(condition),
                    &catch_exec_breakpoint_ops);
}

void catch_syscall_command_1(std::string_view, int, bool) {
  // No architecture here reads the number of a system call from a stopped program.
  error(_("The feature 'catch syscall' is not supported on this architeture yet."));
}

// The third parameter is the kind of event, not from_tty as in the Ada commands, which is why
// initialize_catchpoints wraps this function in lambdas. A throw is caught at the C++ runtime's
// __cxa_throw, a catch at __cxa_begin_catch.
void catch_exception_command_1(std::string_view arg, int context, bool throw_kind) {
  std::optional<std::string> condition = parse_catch_arguments(arg);
  set_breakpoint_with_ops(get_current_arch(), throw_kind ? "__cxa_throw" : "__cxa_begin_catch",
                          std::move(condition), context == 1, &kro_v3_exception_catchpoint_ops);
}

// The decoder gets the argument as typed, without parse_catch_arguments, and returns what the
// breakpoint needs: place, texts, condition and ops. The assertion demands that the Ada hook is
// set before it is called.
void catch_ada_exception_command(std::string_view arg, int context, bool from_tty) {
  zox_assert(ada_breakpoints.decode_exception_location);
  ada_exception_location where = ada_breakpoints.decode_exception_location(arg);
  create_ada_exception_breakpoint(get_current_arch(), std::move(where), context == 1, from_tty);
}

void catch_assert_command(std::string_view arg, int context, bool from_tty) {
  zox_assert(ada_breakpoints.decode_assert_location);
  ada_exception_location where = ada_breakpoints.decode_assert_location(arg);
  create_ada_exception_breakpoint(get_current_arch(), std::move(where), context == 1, from_tty);
}

/// The system calls that the architecture names; none when it names none.
completion_list catch_syscall_completer(cmd_element &, std::string_view text,
                                        std::string_view word) {
  std::vector<const char *> names = get_syscall_names();
  // The test is needed because pop_back on an empty vector is undefined.
  if (!names.empty()) names.pop_back();  // the list's null end
  return complete_on_enum(names, text, word);
}

/// The command `name` of both "catch" and "tcatch", each calling `function` with its context.
void add_catch_command(const char *name, const char *doc,
                       void (*function)(std::string_view, int, bool), int catch_context,
                       int tcatch_context, cmd_completer_func *completer = nullptr) {
  // One pass for each command list. function and context are captured by value because the command
  // runs after this call has returned; the context tells the shared function which of the two
  // commands was typed.
  for (const auto &[list, context] :
       {std::pair{&catch_cmdlist, catch_context}, std::pair{&tcatch_cmdlist, tcatch_context}}) {
    cmd_element *command = add_cmd(
        name, class_breakpoints,
        [function, context](std::string_view arg, bool from_tty) {
          function(arg, context, from_tty);
        },
        doc, *list);
    if (completer) set_cmd_completer(command, completer);
  }
}

}  // namespace

void initialize_catchpoints() {
  const auto requires_event = [](std::string_view, bool) {
    error(_("Catch requires an event name."));
  };
  add_prefix_cmd("catch", class_breakpoints, requires_event, _("Set catchpoints to catch events."),
                 catch_cmdlist, "catch ", unknown_words::refuse, cmdlist);
  add_prefix_cmd("tcatch", class_breakpoints, requires_event,
                 _("Set temporary catchpoints to catch events."), tcatch_cmdlist, "tcatch ",
                 unknown_words::refuse, cmdlist);
  add_catch_command(
      "catch",
      _("Catch an exception, when caught.\nWith an argument, catch only exceptions with the given "
        "name."),
      [](std::string_view arg, int context, bool) {
        catch_exception_command_1(arg, context, false);
      },
      0, 1);
  add_catch_command(
      "throw",
      _("Catch an exception, when thrown.\nWith an argument, catch only exceptions with the given "
        "name."),
      [](std::string_view arg, int context, bool) {
        catch_exception_command_1(arg, context, true);
      },
      0, 1);
  // Contexts are given in the order catch, tcatch. Fork and vfork use 2, 0 and 3, 1 to fit the
  // coding in catch_fork_command_1; exec and the exception events use 0, 1, where 1 asks for a
  // temporary catchpoint. Swapping a pair would swap lasting and temporary.
  add_catch_command("fork", _("Catch calls to fork."), catch_fork_command_1, 2, 0);
  add_catch_command("vfork", _("Catch calls to vfork."), catch_fork_command_1, 3, 1);
  add_catch_command("exec", _("Catch calls to exec."), catch_exec_command_1, 0, 1);
  add_catch_command("syscall",
                    _("Catch system calls by their names and/or numbers.\n"
                      "Arguments say which system calls to catch.  If no arguments\n"
                      "are given, every system call will be caught.\n"
                      "Arguments, if given, should be one or more system call names\n"
                      "(if your system supports that), or system call numbers."),
                    catch_syscall_command_1, 0, 1, catch_syscall_completer);
  add_catch_command(
      "exception",
      _("Catch Ada exceptions, when raised.\nWith an argument, catch only exceptions with the "
        "given name."),
      catch_ada_exception_command, 0, 1);
  add_catch_command(
      "assert",
      _("Catch failed Ada assertions, when raised.\nWith an argument, catch only exceptions with "
        "the given name."),
      catch_assert_command, 0, 1);
}
