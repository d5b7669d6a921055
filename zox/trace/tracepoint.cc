// The tracepoint commands: making, listing, counting, deleting and saving tracepoints, and
// reading and checking their action lists.

#include "zox/trace/tracepoint.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/base/paths.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/input.h"
#include "zox/expr/expression.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/trace/action_encoding.h"
#include "zox/trace/agent_compile.h"
#include "zox/trace/agent_expr.h"
#include "zox/trace/trace_file.h"
#include "zox/trace/trace_run.h"
#include "zox/value/convenience.h"

namespace {

// Implements the tracepoint commands on top of the breakpoint chain: a tracepoint is a breakpoint
// that `is_tracepoint` accepts, and lookups walk the chain afresh. The "actions" command reads
// lines, has `validate_actionline` check them and stores their text on the tracepoint; expressions
// are compiled only to see whether they can be, and the result is dropped. Saving writes that text
// back out as a script. `tracepoint_count` holds the number that a command falls back on when
// given none, and `set_tracepoint_count` keeps "$tpnum" equal to it.
int tracepoint_count;

// Compares the name of the command that was looked up, not the word typed, so any spelling the
// lookup resolves to it counts. A null command matches nothing.
bool is_action_command(const cmd_element *command, std::string_view name) {
  return command && command->name == name;
}

/// The action list's prompt, which a while-stepping block indents.
std::string action_prompt(bool stepping) {
  // Lines read from a script get no prompt.
  if (instream != stdin) return "";
  return stepping ? "  > " : "> ";
}

std::optional<std::string> read_action_line(bool stepping) {
  input_line line = command_line_input(action_prompt(stepping), false, "actions");
  // End of input on a terminal is echoed as "end", since `validate_actionline` takes the null line
  // as one.
  if (!line && instream == stdin && input_from_terminal_p()) printf_unfiltered("end\n");
  return line;
}

/// Checks one item of a "collect" line; false when the item is refused with a warning and
/// the line is to be dropped.
bool validate_collect_item(const char *&p, const block *scope, CORE_ADDR address) {
  // On return `p` stands after the item, or is null when a "$" group was the last one. A false
  // result drops just this line, whereas an error leaves the whole "actions" command and the lines
  // gathered so far.
  p = skip_blanks(p).data();
  // Three letters in either case are enough, so "$regs" and "$REGISTERS" both match. These groups
  // are not parsed as expressions; the scan goes straight to the next comma.
  if (*p == '$' && (strncasecmp(p + 1, "reg", 3) == 0 || strncasecmp(p + 1, "arg", 3) == 0 ||
                    strncasecmp(p + 1, "loc", 3) == 0)) {
    p = std::strchr(p, ',');
    return true;
  }
  expression_up exp = parse_exp_1(p, scope, true);
  // The first opcode is this one only when the item is a variable on its own; in "k + 1" the
  // operator comes first, so a constant k is not tested here.
  if (exp->op(0) == OP_VAR_VALUE) {
    symbol *sym = exp->elts[2].sym;
    if (sym->aclass == LOC_CONST) {
      warning(_("constant %s (value %ld) will not be collected."), symbol_print_name(sym),
              static_cast<long>(sym->ginfo.value.ivalue));
      return false;
    }
    if (sym->aclass == LOC_OPTIMIZED_OUT) {
      warning(_("%s is optimized away and cannot be collected."), symbol_print_name(sym));
      return false;
    }
  }
  // Compiled for the same address the scope was taken from, and only for the checks below. A
  // program of length 184 passes and 185 is refused; likewise a stack height of 20 passes and 21
  // is refused.
  agent_expr_up ax = gen_trace_for_expr(address, *exp);
  if (ax->length() > max_agent_expr_len) error(_("expression too complicated, try simplifying"));
  const agent_requirements reqs = ax_reqs(ax.get());
  if (reqs.flaw != flaw_none) error(_("malformed expression"));
  if (reqs.min_height < 0) error(_("zox: Internal error: expression has min height < 0"));
  if (reqs.max_height > max_agent_stack_height) {
    error(_("expression too complicated, try simplifying"));
  }
  return true;
}

// Compiles for evaluation instead of collection. Whatever it refuses is raised as an error, so
// there is no result for the caller to test.
void validate_teval_item(const char *&p, const block *scope, CORE_ADDR address) {
  p = skip_blanks(p).data();
  expression_up exp = parse_exp_1(p, scope, true);
  agent_expr_up ax = gen_eval_for_expr(address, *exp);
  if (ax->length() > max_agent_expr_len) error(_("expression too complicated, try simplifying"));
}

/// Runs `check` on each comma-separated item after the command word, until one fails it.
template <typename Check>
bool for_each_item(const char *p, Check check) {
  // The check runs at least once, even on empty arguments. For "$regs, x" the first check leaves
  // `p` at the comma, the next round steps over it, and the check of "x" leaves `p` at the end,
  // which stops the loop.
  do {
    if (*p == ',') ++p;
    if (!check(p)) return false;
    // `p` is null after a closing "$regs", so it must be tested before it is read.
    p = p ? skip_blanks(p).data() : nullptr;
  } while (p && *p == ',');
  return true;
}

}  // namespace

// The commands.

void trace_command(std::string_view args, bool from_tty) {
  create_tracepoint(args, false, from_tty);
  // Follows the creation because `breakpoint_count` then holds the new number; an error while
  // creating leaves the old default in place.
  set_tracepoint_count(breakpoint_count);
}

void ftrace_command(std::string_view args, bool from_tty) {
  create_tracepoint(args, true, from_tty);
  set_tracepoint_count(breakpoint_count);
}

namespace {

bool any_numbered_tracepoint() {
  for (breakpoint *t : all_tracepoints()) {
    // Tracepoints with negative numbers are passed over, here and when all are deleted.
    if (t->number >= 0) return true;
  }
  return false;
}

}  // namespace

void tracepoints_info(std::string_view args, bool from_tty) {
  // With an argument the test is skipped and `breakpoints_info` does the reporting.
  if (args.empty() && !any_numbered_tracepoint()) {
    ui_out_message(uiout, 0, "No tracepoints.\n");
    return;
  }
  breakpoints_info(args, from_tty);
}

void delete_trace_command(std::string_view args, bool from_tty) {
  dont_repeat();
  if (!args.empty()) {
    map_breakpoint_numbers_to(args, [](breakpoint *b) { delete_breakpoint(b); });
    return;
  }
  // Both the early return and the question are for interactive use; a script deletes without being
  // asked.
  if (from_tty && !any_numbered_tracepoint()) return;
  if (from_tty && !query(_("Delete all tracepoints? "))) return;
  // `all_tracepoints` returns a separate vector, so deleting does not pull the next link from
  // under the loop.
  for (breakpoint *t : all_tracepoints()) {
    if (t->number >= 0) delete_breakpoint(t);
  }
}

void trace_pass_command(std::string_view args, bool from_tty) {
  if (args.empty()) error(_("passcount command requires an argument (count + optional TP num)"));
  std::string_view text = args;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // Without leading digits the text converted is empty and the count is 0, so "passcount all" sets
  // every tracepoint's count to 0.
  const unsigned count =
      static_cast<unsigned>(std::strtoul(std::string(text.substr(0, digits)).c_str(), nullptr, 10));
  text = skip_blanks(text.substr(digits));
  const bool all = text.size() >= 3 && strncasecmp(text.data(), "all", 3) == 0;
  breakpoint *t = nullptr;
  // Clears what an earlier number list may have left behind, before the first number is read.
  start_number_list();
  if (all) {
    text = skip_blanks(text.substr(3));
    if (!text.empty()) error(_("Junk at end of arguments."));
  } else {
    // Here the number may be missing: "passcount 5" applies to the last tracepoint made. Later
    // rounds are reached only with text left over.
    t = get_tracepoint_by_number(text, true, true);
  }
  auto set_count = [&](breakpoint *each) {
    each->pass_count = static_cast<int>(count);
    observer_notify_tracepoint_modified(each->number);
    if (from_tty) {
      printf_filtered(_("Setting tracepoint %d's passcount to %d\n"), each->number,
                      static_cast<int>(count));
    }
  };
  // The first selection is applied even when no text follows it.
  do {
    if (all) {
      for (breakpoint *each : all_tracepoints()) set_count(each);
      return;
    }
    // Null means that the number was bad or unknown and a message has been printed; the rest of
    // the list is still handled.
    if (t) set_count(t);
    if (const std::optional<std::pair<int, int>> beyond = take_numbers_beyond_range()) {
      // A pair 7, 7 prints "number 7" and a pair 7, 9 prints "numbers 7 to 9".
      if (beyond->first == beyond->second) {
        printf_unfiltered(_("No tracepoint number %d.\n"), beyond->first);
      } else {
        printf_unfiltered(_("No tracepoint numbers %d to %d.\n"), beyond->first, beyond->second);
      }
    }
    if (text.empty()) return;
    t = get_tracepoint_by_number(text, true, false);
  } while (true);
}

namespace {

/// The indent of an action line in a saved script, and what the line does to the next one's.
void save_action_line(std::FILE *stream, std::string_view line, int &indent) {
  line = skip_blanks(line);
  // Must come before the lookup, since `action_command` raises an error for text that names no
  // command.
  if (line.starts_with('#')) {
    std::fprintf(stream, "%*s%.*s\n", indent, "", static_cast<int>(line.size()), line.data());
    return;
  }
  // The lookup moves its argument past the command word, so it gets a copy and the full line is
  // still there to print.
  std::string_view words = line;
  cmd_element *command = action_command(words);
  std::fprintf(stream, "%*s%.*s\n", indent, "", static_cast<int>(line.size()), line.data());
  // The indent changes after the line is written. A "while-stepping" line stands at 4, its body
  // and its own "end" at 6, and the "end" of the list at 4 again.
  if (is_action_command(command, "while-stepping")) {
    indent = 6;
  } else if (is_action_command(command, "end")) {
    indent = 4;
  }
}

}  // namespace

void tracepoint_save_command(std::string_view args, bool from_tty) {
  if (args.empty()) error(_("Argument required (file name in which to save tracepoints)"));
  // Collected before the file is opened, so having nothing to save neither creates nor empties a
  // file.
  const std::vector<breakpoint *> tracepoints = all_tracepoints();
  if (tracepoints.empty()) {
    warning(_("save-tracepoints: no tracepoints to save."));
    return;
  }
  const std::string name = tilde_expanded(args);
  std::FILE *stream = std::fopen(name.c_str(), "w");
  if (!stream) {
    error(_("Unable to open file '%.*s' for saving tracepoints (%s)"),
          static_cast<int>(args.size()), args.data(), safe_strerror(errno));
  }
  // Closes the file on every way out, including an error raised by `action_command` halfway
  // through the lines.
  struct closer {
    std::FILE *stream;
    ~closer() { std::fclose(stream); }
  } close_at_exit{stream};
  for (breakpoint *t : tracepoints) {
    // The text the user gave is preferred; without it the tracepoint is written by address, in the
    // "*0x" form.
    if (t->location_string) {
      std::fprintf(stream, "trace %s\n", t->location_string->c_str());
    } else {
      std::fprintf(stream, "trace *0x%s\n", phex(t->loc ? t->loc->address : 0, 8));
    }
    if (t->pass_count) std::fprintf(stream, "  passcount %d\n", t->pass_count);
    if (t->actions.empty()) continue;
    std::fprintf(stream, "  actions\n");
    int indent = 4;
    // A list stored by the "actions" command includes its closing "end", so none is added here.
    for (const std::string &line : t->actions) save_action_line(stream, line, indent);
  }
  if (from_tty)
    printf_filtered(_("Tracepoints saved to file '%.*s'.\n"), static_cast<int>(args.size()),
                    args.data());
}

namespace {

void trace_actions_command(std::string_view args, bool from_tty) {
  std::string_view text = args;
  // Takes a single number, not a range; without one the last tracepoint made is meant.
  breakpoint *t = get_tracepoint_by_number(text, false, true);
  if (!t) return;
  if (from_tty) {
    const std::string prompt =
        string_printf(_("Enter actions for tracepoint %d, one per line."), t->number);
    const char *advice = _("End with a line saying just \"end\".");
    if (deprecated_readline_begin_hook) {
      deprecated_readline_begin_hook("%s  %s\n", prompt.c_str(), advice);
    } else if (input_from_terminal_p()) {
      printf_filtered("%s\n%s\n", prompt.c_str(), advice);
    }
  }
  // The old list goes before the first line is read, so an immediate "end" is the way to remove a
  // tracepoint's actions, and an error midway also leaves it with none.
  t->actions.clear();
  // `validate_actionline` sets this again on a "while-stepping" line; a list without one must end
  // up with 0.
  t->step_count = 0;
  std::vector<std::string> lines;
  bool stepping = false;
  while (true) {
    std::optional<std::string> line = read_action_line(stepping);
    const action_line_kind kind = validate_actionline(line ? line->c_str() : nullptr, t);
    // A rejected or empty line is not stored, and the user is asked again.
    if (kind == action_bad) continue;
    // End of input is stored as the word "end", so the list has the same shape as one that was
    // typed in full.
    lines.push_back(line ? *line : "end");
    if (kind == action_stepping) {
      if (stepping) warning(_("Already processing 'while-stepping'"));
      stepping = true;
    } else if (kind == action_end) {
      // Inside a stepping block the first "end" closes the block and the next one closes the list.
      // `stepping` is a flag and not a depth, so a repeated "while-stepping" needs no additional
      // "end".
      if (!stepping) break;
      stepping = false;
    }
  }
  // A single line is just the closing "end"; the list then stays empty, which is what
  // `tracepoint_save_command` tests for.
  if (lines.size() > 1) t->actions = std::move(lines);
  // Sent even for an empty list, because the old actions were cleared.
  observer_notify_tracepoint_modified(t->number);
  if (from_tty && deprecated_readline_end_hook) deprecated_readline_end_hook();
}

// Action words are registered as ordinary commands so that lookups in `cmdlist` find them and help
// can describe them. This runs when one is entered as a command; in an action list the word is
// only looked up.
[[noreturn]] void only_in_actions(std::string_view, bool) {
  error(_("This command can only be used in a tracepoint actions list."));
}

[[noreturn]] void end_actions_pseudocommand(std::string_view, bool) {
  error(_("This command cannot be used at the top level."));
}

}  // namespace

int tracepoint_type(const breakpoint *b) { return b->type; }

cmd_element *action_command(std::string_view &line) {
  // Kept for the message, as the lookup moves `line`.
  const std::string_view whole = line;
  cmd_element *command =
      lookup_cmd(line, cmdlist, "", unknown_words::accept_ambiguous, help_classes::match);
  if (!command) {
    error(_("Bad action list item: %.*s"), static_cast<int>(whole.size()), whole.data());
  }
  return command;
}

// The vector is the caller's, but the breakpoints still belong to the chain, so an entry must not
// be used after its breakpoint is deleted.
std::vector<breakpoint *> all_tracepoints() {
  std::vector<breakpoint *> found;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (is_tracepoint(b)) found.push_back(b);
  }
  return found;
}

breakpoint *get_tracepoint(int number) {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (is_tracepoint(b) && b->number == number) return b;
  }
  return nullptr;
}

// The target may know a tracepoint by another number than the user does; numbers that come from
// the target, such as `stopping_tracepoint`, are to be looked up here and not with
// `get_tracepoint`.
breakpoint *get_tracepoint_by_number_on_target(int number) {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (is_tracepoint(b) && b->target_number == number) return b;
  }
  return nullptr;
}

breakpoint *get_tracepoint_by_number(std::string_view &text, bool multi, bool optional) {
  int number;
  const std::string_view given = text;
  if (skip_blanks(text).empty()) {
    if (!optional) error_no_arg(_("tracepoint number"));
    // Still 0 before the first tracepoint is made, which leads to the "no previous tracepoint"
    // message below.
    number = tracepoint_count;
  } else {
    text = skip_blanks(text);
    number = multi ? get_number_or_range(text) : get_number_trailer(text, '\0');
  }
  if (number <= 0) {
    // Tests the text as it was given, since `text` may have been moved by now; this tells a bad
    // number from a missing one.
    if (!skip_blanks(given).empty()) {
      const std::string shown(given);
      printf_filtered(_("bad tracepoint number at or near '%s'\n"), shown.c_str());
    } else {
      printf_filtered(_("Tracepoint argument missing and no previous tracepoint\n"));
    }
    return nullptr;
  }
  if (breakpoint *t = get_tracepoint(number)) return t;
  // A default number can end here too, when the last tracepoint made no longer exists.
  printf_unfiltered(_("No tracepoint number %d.\n"), number);
  return nullptr;
}

// The one place that changes both the default number and "$tpnum"; setting `tracepoint_count`
// directly would let them drift apart.
void set_tracepoint_count(int number) {
  tracepoint_count = number;
  set_internalvar_integer(lookup_internalvar("tpnum"), number);
}

CORE_ADDR tracepoint_scope_address(const breakpoint *t) {
  // "collect" and "teval" lines therefore cannot be entered while a tracepoint is pending, though
  // comments, "while-stepping" and "end" can.
  if (!t->loc) error(_("Tracepoint %d has no locations; it is pending."), t->number);
  return t->loc->address;
}

action_line_kind validate_actionline(const char *line, breakpoint *t) {
  if (!line) return action_end;
  const std::string_view text = skip_blanks(line);
  // An empty line is dropped without a warning.
  if (text.empty()) return action_bad;
  // Comments count as good lines, so they are stored and turn up in saved scripts.
  if (text.starts_with('#')) return action_generic;
  std::string_view rest = text;
  cmd_element *command =
      lookup_cmd(rest, cmdlist, "", unknown_words::accept_ambiguous, help_classes::match);
  if (!command) {
    warning(_("'%.*s' is not an action that I know, or is ambiguous."),
            static_cast<int>(text.size()), text.data());
    return action_bad;
  }
  // The item checks walk a null-terminated string and keep pointers into it, so this copy has to
  // last until they are done.
  const std::string arguments(rest);
  if (is_action_command(command, "collect")) {
    const CORE_ADDR address = tracepoint_scope_address(t);
    const block *scope = block_for_pc(address);
    // One refused item costs the whole line: if k is a constant, "collect x, k" does not collect x
    // either.
    const bool accepted = for_each_item(arguments.c_str(), [&](const char *&p) {
      return validate_collect_item(p, scope, address);
    });
    return accepted ? action_generic : action_bad;
  }
  if (is_action_command(command, "teval")) {
    const CORE_ADDR address = tracepoint_scope_address(t);
    const block *scope = block_for_pc(address);
    for_each_item(arguments.c_str(), [&](const char *&p) {
      validate_teval_item(p, scope, address);
      return true;
    });
    return action_generic;
  }
  if (is_action_command(command, "while-stepping")) {
    std::string_view count_text = skip_blanks(arguments);
    // A count that cannot be read becomes 0 and is refused just like a typed 0.
    const LONGEST count = consume_integer(count_text, 0).value_or(0);
    // A rejected line leaves the count of an earlier block alone.
    if (count == 0) {
      warning(_("'%.*s': bad step-count; command ignored."), static_cast<int>(text.size()),
              text.data());
      return action_bad;
    }
    // Written to the tracepoint at once, before the caller has stored the list.
    t->step_count = count;
    return action_stepping;
  }
  if (is_action_command(command, "end")) return action_end;
  // Reached by words that are commands but not actions, such as "actions" itself.
  warning(_("'%.*s' is not a supported tracepoint action."), static_cast<int>(text.size()),
          text.data());
  return action_bad;
}

void _initialize_tracepoint() {
  add_cmd("tracepoints", class_tracepoints, {},
          _("Tracing of program execution without stopping the program."), cmdlist);
  add_com("actions", class_tracepoints, trace_actions_command,
          _("Specify the actions to be taken at a tracepoint.\n"
            "Tracepoint actions may include collecting of specified data, \n"
            "single-stepping, or enabling/disabling other tracepoints, \n"
            "depending on target's capabilities."));
  // This and the other action words must be in `cmdlist`, because `validate_actionline` and
  // `action_command` look them up there.
  add_com("collect", class_tracepoints, only_in_actions,
          _("Specify one or more data items to be collected at a tracepoint.\n"
            "Accepts a comma-separated list of (one or more) expressions.  ZOX will\n"
            "collect all data (variables, registers) referenced by that expression.\n"
            "Also accepts the following special arguments:\n"
            "    $regs   -- all registers.\n"
            "    $args   -- all function arguments.\n"
            "    $locals -- all variables local to the block/function scope.\n"
            "Note: this command can only be used in a tracepoint \"actions\" list."));
  add_com("teval", class_tracepoints, only_in_actions,
          _("Specify one or more expressions to be evaluated at a tracepoint.\n"
            "Accepts a comma-separated list of (one or more) expressions.\n"
            "The result of each evaluation will be discarded.\n"
            "Note: this command can only be used in a tracepoint \"actions\" list."));
  add_com("while-stepping", class_tracepoints, only_in_actions,
          _("Specify single-stepping behavior at a tracepoint.\n"
            "Argument is number of instructions to trace in single-step mode\n"
            "following the tracepoint.  This command is normally followed by\n"
            "one or more \"collect\" commands, to specify what to collect\n"
            "while single-stepping.\n\n"
            "Note: this command can only be used in a tracepoint \"actions\" list."));
  // The aliases refer to "while-stepping" by name, so they are added after it.
  add_com_alias("ws", "while-stepping", class_aliases, alias_kind::listed);
  add_com_alias("stepping", "while-stepping", class_aliases, alias_kind::listed);
  add_com("end", class_tracepoints, end_actions_pseudocommand,
          _("Ends a list of commands or actions.\n"
            "Several ZOX commands allow you to enter a list of commands or actions.\n"
            "Entering \"end\" on a line by itself is the normal way to terminate\n"
            "such a list.\n\n"
            "Note: the \"end\" command cannot be used at the zox prompt."));
  // The rest of the tracing commands are set up from here, so this one call registers them along
  // with the action words.
  initialize_trace_variable_commands();
  initialize_action_encoding();
  initialize_trace_run_commands();
  initialize_trace_file();
  initialize_scope_info();
}
