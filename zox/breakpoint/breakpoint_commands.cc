// Making breakpoints from location texts, re-setting them, the commands that change them, and
// the breakpoint table.

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "pallum/scope.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/catchpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/pending.h"
#include "zox/cli/script.h"
#include "zox/cli/settings.h"
#include "zox/expr/expression.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/jit.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/trace/agent_compile.h"
#include "zox/trace/tracepoint.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"

bool automatic_hardware_breakpoints = true;

namespace {

struct default_location {
  bool valid = false;
  program_space *pspace = nullptr;
  CORE_ADDR address = 0;
  symtab *source = nullptr;
  int line = 0;
} default_breakpoint;

auto_boolean pending_break_support = auto_boolean_auto;
bool executing_commands_command;

bool blank(char c) { return c == ' ' || c == '\t'; }

/// Counts one more user breakpoint; `$bpnum` is always the last number given.
int next_breakpoint_number() {
  set_internalvar_integer(lookup_internalvar("bpnum"), ++breakpoint_count);
  return breakpoint_count;
}

bool prefix_of(std::string_view token, std::string_view keyword) {
  return !token.empty() && token.size() <= keyword.size() && keyword.starts_with(token);
}

struct condition_and_thread {
  std::optional<std::string> condition;
  int thread = -1;
  int task = 0;
};

/// The span of `text` that one expression takes, parsed in the block at `pc`.
std::string_view condition_extent(std::string_view text, CORE_ADDR pc) {
  const std::string copy(text);
  const char *cursor = copy.c_str();
  parse_exp_1(cursor, block_for_pc(pc), false);
  return text.substr(0, static_cast<std::size_t>(cursor - copy.c_str()));
}

/// The "if", "thread" and "task" clauses after a location whose code is at `pc`.
condition_and_thread find_condition_and_thread(std::string_view text, CORE_ADDR pc) {
  condition_and_thread found;
  while (!(text = skip_blanks(text)).empty()) {
    std::size_t end = 0;
    while (end < text.size() && !blank(text[end])) ++end;
    const std::string_view token = text.substr(0, end);
    std::string_view rest = text.substr(std::min(end + 1, text.size()));
    if (prefix_of(token, "if")) {
      std::string_view condition = condition_extent(rest, pc);
      text = rest.substr(condition.size());
      while (!condition.empty() && blank(condition.back())) condition.remove_suffix(1);
      found.condition = std::string(skip_blanks(condition));
    } else if (prefix_of(token, "thread")) {
      rest = skip_blanks(rest);
      const std::string_view digits = rest;
      const ULONGEST number = strtoulst(rest, 0);
      if (rest.size() == digits.size()) error(_("Junk after thread keyword."));
      if (!valid_thread_id(static_cast<int>(number))) {
        error(_("Unknown thread %d."), static_cast<int>(number));
      }
      found.thread = static_cast<int>(number);
      text = rest;
    } else if (prefix_of(token, "task")) {
      rest = skip_blanks(rest);
      const std::string_view digits = rest;
      const ULONGEST number = strtoulst(rest, 0);
      if (rest.size() == digits.size()) error(_("Junk after task keyword."));
      if (!ada_breakpoints.valid_task_id(static_cast<int>(number))) {
        error(_("Unknown task %d."), static_cast<int>(number));
      }
      found.task = static_cast<int>(number);
      text = rest;
    } else {
      error(_("Junk at end of arguments."));
    }
  }
  return found;
}

bool at_default_location(std::string_view arg) {
  return arg.empty() || (arg.starts_with("if") && arg.size() > 2 && blank(arg[2]));
}

/// The places a location text names; advances `arg` past the location.
std::vector<symtab_and_line> parse_breakpoint_sals(std::string_view &arg) {
  if (at_default_location(arg)) {
    if (!default_breakpoint.valid) error(_("No default breakpoint address now."));
    symtab_and_line sal;
    sal.pspace = default_breakpoint.pspace;
    sal.pc = default_breakpoint.address;
    sal.line = default_breakpoint.line;
    sal.symtab = default_breakpoint.source;
    sal.explicit_pc = true;
    return {sal};
  }
  if (default_breakpoint.valid) {
    return decode_line_1(arg, true, default_breakpoint.source, default_breakpoint.line, nullptr,
                         nullptr);
  }
  return decode_line_1(arg, true, nullptr, 0, nullptr, nullptr);
}

void mention(breakpoint *b) {
  observer_notify_breakpoint_created(b->number);
  if (b->ops && b->ops->print_mention) {
    b->ops->print_mention(b);
    if (!ui_out_is_mi_like_p(uiout)) printf_filtered("\n");
    return;
  }
  const bool mi = ui_out_is_mi_like_p(uiout);
  bool say_where = false;
  switch (b->type) {
  case bp_none: printf_filtered(_("(apparently deleted?) Eventpoint %d: "), b->number); break;
  case bp_breakpoint:
    if (mi) return;
    printf_filtered(b->disposition == disp_del ? _("Temporary breakpoint") : _("Breakpoint"));
    printf_filtered(" %d", b->number);
    say_where = true;
    break;
  case bp_hardware_breakpoint:
    if (mi) return;
    printf_filtered(_("Hardware assisted breakpoint %d"), b->number);
    say_where = true;
    break;
  case bp_watchpoint:
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint: mention_watchpoint(b); return;
  case bp_tracepoint:
  case bp_fast_tracepoint:
    if (mi) return;
    printf_filtered(b->type == bp_tracepoint ? _("Tracepoint") : _("Fast tracepoint"));
    printf_filtered(" %d", b->number);
    say_where = true;
    break;
  default: break;
  }
  if (say_where) {
    if (!b->loc) {
      printf_filtered(_(" (%s) pending."), b->location_string ? b->location_string->c_str() : "");
    } else {
      printf_filtered(" at ");
      fputs_filtered(paddress(b->loc->arch, b->loc->address), zox_stdout);
      if (b->source_file) {
        printf_filtered(_(": file %s, line %d."), b->source_file->c_str(), b->line_number);
      }
      int count = 0;
      for (bp_location *loc = b->loc; loc; loc = loc->next) ++count;
      if (count > 1) printf_filtered(_(" (%d locations)"), count);
    }
  }
  if (!mi) printf_filtered("\n");
}

}  // namespace

void describe_other_breakpoints(program_space *pspace, CORE_ADDR pc, int thread) {
  std::vector<breakpoint *> others;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->pspace == pspace && loc->address == pc) {
        others.push_back(b);
        break;
      }
    }
  }
  if (others.empty()) return;
  printf_filtered(others.size() == 1 ? _("Note: breakpoint ") : _("Note: breakpoints "));
  for (std::size_t i = 0; i < others.size(); ++i) {
    breakpoint *b = others[i];
    printf_filtered("%d", b->number);
    if (b->thread == -1 && thread != -1) printf_filtered(" (all threads)");
    if (b->thread != -1) printf_filtered(" (thread %d)", b->thread);
    const std::size_t remaining = others.size() - i - 1;
    const char *state = (b->enable_state == bp_disabled || b->enable_state == bp_call_disabled ||
                         b->enable_state == bp_startup_disabled)
                            ? " (disabled)"
                        : b->enable_state == bp_permanent ? " (permanent)"
                                                          : "";
    printf_filtered("%s%s ", state, remaining > 1 ? "," : remaining == 1 ? " and" : "");
  }
  printf_filtered(_("also set at pc "));
  fputs_filtered(paddress(target_zoxarch, pc), zox_stdout);
  printf_filtered(".\n");
}

namespace {

/// Whether the program itself holds a breakpoint instruction there.
bool bp_loc_is_permanent(bp_location *loc) {
  CORE_ADDR address = loc->address;
  int length = 0;
  const zox_byte *instruction = breakpoint_instruction(loc->arch, &address, &length);
  if (!instruction) return false;
  std::vector<zox_byte> bytes(length);
  // Planted instructions are hidden: only the program's own bytes count.
  if (target_read_memory(address, bytes) != 0) return false;
  return std::equal(bytes.begin(), bytes.end(), instruction);
}

/// The condition in the block at one location's address.
expression_up parse_location_condition(const std::string &condition, const bp_location *loc) {
  const char *cursor = condition.c_str();
  expression_up parsed = parse_exp_1(cursor, block_for_pc(loc->address), false);
  if (*cursor) error(_("Garbage %s follows condition"), cursor);
  return parsed;
}

void parse_location_conditions(breakpoint *b) {
  for (bp_location *loc = b->loc; loc; loc = loc->next) {
    loc->cond = b->cond_string ? parse_location_condition(*b->cond_string, loc) : nullptr;
  }
}

}  // namespace

void resolve_sal_pc(symtab_and_line &sal) {
  if (sal.pc != 0 || !sal.symtab) return;
  CORE_ADDR pc = 0;
  if (!find_line_pc(sal.symtab, sal.line, &pc)) {
    error(_("No line %d in file \"%s\"."), sal.line, sal.symtab->filename);
  }
  sal.pc = pc;
}

namespace {

/// The function whose code holds `pc`, or null.
const char *function_name_at(CORE_ADDR pc) {
  symbol *function = find_pc_function(pc);
  return function ? symbol_linkage_name(function->ginfo) : nullptr;
}

/// Moves a place that lies inside its function's prologue to the first line after it.
void skip_prologue_sal(symtab_and_line &sal) {
  symbol *function = find_pc_function(sal.pc);
  if (!function) return;
  symtab_and_line start = find_function_start_sal(function, true);
  if (sal.pc >= start.pc) return;
  start.explicit_pc = sal.explicit_pc;
  start.explicit_line = sal.explicit_line;
  sal = start;
}

/// Every code address of the line of `sal`: a line may have several (code the compiler copied or
/// inlined), and each becomes a location of one breakpoint. Addresses in other functions of the
/// same name are kept; those in functions of another name are not.
std::vector<symtab_and_line> expand_line_sal_maybe(symtab_and_line sal) {
  if (sal.explicit_pc || sal.line == 0 || !sal.symtab) return {sal};
  const char *const function = function_name_at(sal.pc);
  program_space *const saved = current_program_space;
  scope_exit restore([saved] { set_current_program_space(saved); });
  if (sal.pspace) set_current_program_space(sal.pspace);
  symtab_and_line line_only = sal;
  line_only.pc = 0;
  symtabs_and_lines found = expand_line_sal(line_only);
  if (found.size() == 1) {
    skip_prologue_sal(sal);
    return {sal};
  }
  std::vector<symtab_and_line> kept;
  for (symtab_and_line &each : found) {
    if (each.pspace) set_current_program_space(each.pspace);
    if (sal.explicit_line) {
      skip_prologue_sal(each);
      kept.push_back(each);
      continue;
    }
    const char *name = function_name_at(each.pc);
    if (function && name && std::string_view(function) != name) continue;
    if (symbol *at = find_pc_function(each.pc); at && symbol_block_start(at) == each.pc) {
      each = find_function_start_sal(at, true);
    }
    kept.push_back(each);
  }
  if (kept.size() <= 1) return {sal};
  return kept;
}

void replace_breakpoint_locations(breakpoint *b, const std::vector<symtab_and_line> &places);

void break_command_really(zoxarch *arch, std::string_view arg, std::optional<std::string> condition,
                          int thread, bool parse_condition_and_thread, bool temporary,
                          bool hardware, int ignore_count, auto_boolean pending_support,
                          bool from_tty, bool enabled, const breakpoint_ops *ops = nullptr,
                          bool tracepoint = false) {
  std::string_view rest = arg;
  std::vector<symtab_and_line> sals;
  bool pending = false;
  try {
    sals = parse_breakpoint_sals(rest);
  } catch (const zox_error &e) {
    if (e.error != ERR_NOT_FOUND || pending_support == auto_boolean_off) throw;
    exception_print(zox_stderr, e);
    if (pending_support == auto_boolean_auto &&
        !nquery(_("Make breakpoint pending on future shared library load? "))) {
      return;
    }
    pending = true;
  }
  if (!pending && sals.empty()) return;
  for (symtab_and_line &sal : sals) resolve_sal_pc(sal);
  const bptype type = tracepoint ? (hardware ? bp_fast_tracepoint : bp_tracepoint)
                      : hardware ? bp_hardware_breakpoint
                                 : bp_breakpoint;
  if (type == bp_fast_tracepoint) {
    for (const symtab_and_line &sal : sals) {
      char *why = nullptr;
      if (!zoxarch_fast_tracepoint_valid_at(arch, sal.pc, nullptr, &why)) {
        const std::string reason = why ? std::string(why) : std::string();
        std::free(why);
        error(_("May not have a fast tracepoint at 0x%s%s"), phex_nz(sal.pc), reason.c_str());
      }
    }
  }
  if (pending) {
    breakpoint *b = set_raw_breakpoint_without_location(arch, type);
    b->number = next_breakpoint_number();
    b->location_string = std::string(arg);
    b->ignore_count = ignore_count;
    b->disposition = temporary ? disp_del : disp_keep;
    b->condition_not_parsed = parse_condition_and_thread;
    if (!parse_condition_and_thread) {
      b->cond_string = condition;
      b->thread = thread;
    }
    b->enable_state = enabled ? bp_enabled : bp_disabled;
    b->ops = ops;
    mention(b);
    update_breakpoint_locations();
    return;
  }
  int task = 0;
  if (parse_condition_and_thread) {
    condition_and_thread clauses = find_condition_and_thread(rest, sals.front().pc);
    condition = std::move(clauses.condition);
    thread = clauses.thread;
    task = clauses.task;
  }
  const std::string consumed(arg.substr(0, arg.size() - rest.size()));
  std::string location_text(consumed);
  while (!location_text.empty() && blank(location_text.back())) location_text.pop_back();
  for (const symtab_and_line &given : sals) {
    const std::vector<symtab_and_line> expanded = expand_line_sal_maybe(given);
    if (type == bp_hardware_breakpoint) check_hardware_breakpoint_room();
    breakpoint *b = nullptr;
    for (const symtab_and_line &sal : expanded) {
      if (from_tty) {
        describe_other_breakpoints(sal.pspace ? sal.pspace : current_program_space, sal.pc, thread);
      }
      if (!b) {
        b = set_raw_breakpoint(arch, sal, type);
        b->number = next_breakpoint_number();
        b->thread = thread;
        b->task = task;
        b->cond_string = condition;
        b->ignore_count = ignore_count;
        b->enable_state = enabled ? bp_enabled : bp_disabled;
        b->disposition = temporary ? disp_del : disp_keep;
      } else {
        add_location_to_breakpoint(b, sal);
      }
    }
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (!tracepoint && bp_loc_is_permanent(loc)) b->enable_state = bp_permanent;
    }
    parse_location_conditions(b);
    b->location_string = location_text.empty()
                             ? std::string("*") + paddress(b->loc->arch, b->loc->address)
                             : location_text;
    b->ops = ops;
    mention(b);
  }
  if (sals.size() > 1) {
    warning(_("Multiple breakpoints were set.\n"
              "Use the \"delete\" command to delete unwanted breakpoints."));
  }
  update_breakpoint_locations();
}

void break_command_1(std::string_view arg, bool temporary, bool hardware, bool from_tty) {
  break_command_really(target_zoxarch, arg, std::nullopt, 0, true, temporary, hardware, 0,
                       pending_break_support, from_tty, true);
}

/// "stop in" takes a function or an address: not a file and line, nor a bare line number.
bool names_function_or_address(std::string_view arg) {
  if (arg.starts_with('*')) return true;
  if (arg.empty()) return false;
  const std::size_t colon = arg.find(':');
  if (colon != std::string_view::npos) return colon + 1 < arg.size() && arg[colon + 1] == ':';
  return !std::isdigit(static_cast<unsigned char>(arg.front()));
}

/// "stop at" takes a line: a number, or a file and line, but not a method's "::".
bool names_line(std::string_view arg) {
  if (arg.empty() || arg.starts_with('*')) return false;
  const std::size_t colon = arg.find(':');
  if (colon != std::string_view::npos) return !(colon + 1 < arg.size() && arg[colon + 1] == ':');
  return std::isdigit(static_cast<unsigned char>(arg.front()));
}

void stop_command(std::string_view, bool) {
  printf_filtered(_("Specify the type of breakpoint to set.\n"
                    "Usage: stop in <function | address>\n"
                    "       stop at <line>\n"));
}

void stopin_command(std::string_view arg, bool from_tty) {
  if (!names_function_or_address(arg)) {
    printf_filtered(_("Usage: stop in <function | address>\n"));
    return;
  }
  break_command_1(arg, false, false, from_tty);
}

void stopat_command(std::string_view arg, bool from_tty) {
  if (!names_line(arg)) {
    printf_filtered(_("Usage: stop at <line>\n"));
    return;
  }
  break_command_1(arg, false, false, from_tty);
}

void hbreak_command(std::string_view arg, bool from_tty) {
  break_command_1(arg, false, true, from_tty);
}
void thbreak_command(std::string_view arg, bool from_tty) {
  break_command_1(arg, true, true, from_tty);
}

void breakpoint_re_set_one(breakpoint *b) {
  switch (b->type) {
  case bp_none:
    warning(_("attempted to reset apparently deleted breakpoint #%d?"), b->number);
    return;
  case bp_breakpoint:
  case bp_hardware_breakpoint:
  case bp_tracepoint:
  case bp_fast_tracepoint: break;
  case bp_watchpoint:
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint:
    if (b->exp_block && !watchpoint_in_thread_scope(b)) return;
    update_watchpoint(b, true);
    update_breakpoint_locations_quietly();
    return;
  case bp_overlay_event:
  case bp_longjmp_master:
    // Made afresh after every re-set.
    delete_breakpoint(b);
    return;
  case bp_until:
  case bp_finish:
  case bp_longjmp:
  case bp_longjmp_resume:
  case bp_step_resume:
  case bp_watchpoint_scope:
  case bp_call_dummy:
  case bp_shlib_event:
  case bp_thread_event:
  case bp_jit_event:
  case bp_catchpoint: return;  // these keep their addresses
  default:
    printf_filtered(_("Deleting unknown breakpoint type %d\n"), static_cast<int>(b->type));
    delete_breakpoint(b);
    return;
  }
  if (b->enable_state == bp_startup_disabled) return;
  if (!b->location_string) {
    delete_breakpoint(b);
    return;
  }
  std::string_view text = *b->location_string;
  set_language(b->lang);
  input_radix = static_cast<unsigned>(b->input_radix);
  if (b->pspace) set_current_program_space(b->pspace);
  std::vector<symtab_and_line> sals;
  try {
    sals = decode_line_1(text, true, nullptr, 0, nullptr, nullptr);
  } catch (const zox_error &e) {
    // A pending breakpoint stays pending, whether its condition came with the location or apart.
    const bool tolerated = (e.error == ERR_NOT_FOUND && (b->condition_not_parsed || !b->loc)) ||
                           (b->loc && b->loc->shlib_disabled) || b->enable_state == bp_disabled;
    if (tolerated) return;
    b->enable_state = bp_disabled;
    throw;
  }
  if (sals.empty()) return;
  if (b->condition_not_parsed && !skip_blanks(text).empty()) {
    condition_and_thread clauses = find_condition_and_thread(text, sals.front().pc);
    if (clauses.condition) b->cond_string = clauses.condition;
    b->thread = clauses.thread;
    b->task = clauses.task;
  }
  b->condition_not_parsed = false;
  symtab_and_line &sal = sals.front();  // several results: the first one counts
  resolve_sal_pc(sal);
  replace_breakpoint_locations(b, expand_line_sal_maybe(sal));
}

/// Gives a breakpoint new locations, one for each place, keeping disabled the ones the user had
/// disabled: by address when the function has several locations, else by function.
void replace_breakpoint_locations(breakpoint *b, const std::vector<symtab_and_line> &places) {
  struct disabled_place {
    std::optional<std::string> function;
    CORE_ADDR address;
  };
  std::vector<disabled_place> disabled;
  for (bp_location *loc = b->loc; loc; loc = loc->next) {
    if (!loc->enabled) disabled.push_back({loc->function_name, loc->address});
  }
  // Detach the old locations; the rebuild lifts whatever of them is planted.
  const detached_locations old(b);
  for (const symtab_and_line &sal : places) {
    bp_location *loc = add_location_to_breakpoint(b, sal);
    if (b->cond_string) {
      try {
        loc->cond = parse_location_condition(*b->cond_string, loc);
      } catch (const zox_error &e) {
        warning(_("failed to reevaluate condition for breakpoint %d: %s"), b->number, e.what());
        loc->enabled = false;
      }
    }
    b->source_file = sal.symtab ? std::optional<std::string>(sal.symtab->filename) : std::nullopt;
    if (b->line_number == 0) b->line_number = sal.line;
  }
  if (b->enable_state == bp_permanent) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) loc->inserted = true;
  }
  for (const disabled_place &was : disabled) {
    if (!was.function) continue;
    bool shared_function = false;
    for (bp_location *a = b->loc; a && !shared_function; a = a->next) {
      for (bp_location *c = a->next; c; c = c->next) {
        if (a->function_name && c->function_name && *a->function_name == *c->function_name) {
          shared_function = true;
          break;
        }
      }
    }
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      const bool same =
          shared_function ? loc->address == was.address : loc->function_name == was.function;
      if (same) {
        loc->enabled = false;
        break;
      }
    }
  }
  update_breakpoint_locations();
}

// Numbers and ranges of breakpoints.

struct number_parser {
  bool in_range = false;
  int last = 0;
  int end = 0;
  std::string_view after_range;
};
number_parser range_state;

}  // namespace

int get_number_trailer(std::string_view &text, char trailer) {
  text = skip_blanks(text);
  if (text.starts_with('$')) {
    std::size_t end = 1;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
      ++end;
    }
    const std::string_view variable = text.substr(0, end);
    text = skip_blanks(text.substr(end));
    try {
      return static_cast<int>(parse_and_eval_long(variable));
    } catch (const zox_error &) {
      printf_filtered(_("Convenience variable must have integer value.\n"));
      return 0;
    }
  }
  std::size_t end = text.starts_with('-') ? 1 : 0;
  const std::size_t digits_at = end;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  auto skip_token = [&] {
    while (!text.empty() && !blank(text.front())) text.remove_prefix(1);
    text = skip_blanks(text);
  };
  if (end == digits_at) {
    skip_token();
    return 0;
  }
  // Clamped: a number too large for an int names no breakpoint, and must not end the debugger.
  const int number = leading_int(text.substr(0, end));
  if (end < text.size() && !blank(text[end]) && text[end] != trailer) {
    skip_token();
    return 0;
  }
  text = skip_blanks(text.substr(end));
  return number;
}

int get_number_or_range(std::string_view &text) {
  if (range_state.in_range) {
    if (++range_state.last >= range_state.end) {
      range_state.in_range = false;
      text = range_state.after_range;
    }
    return range_state.last;
  }
  if (text.starts_with('-')) error(_("negative value"));
  const int first = get_number_trailer(text, '-');
  if (!text.starts_with('-')) return first;
  std::string_view rest = skip_blanks(text.substr(1));
  const int last = get_number_trailer(rest, '\0');
  if (last < first) error(_("inverted range"));
  if (last == first) {
    text = rest;
    return first;
  }
  range_state = {.in_range = true, .last = first, .end = last, .after_range = rest};
  return first;
}

void start_number_list() { range_state = {}; }

namespace {

template <typename Operation>
void map_breakpoint_numbers(std::string_view args, Operation operation) {
  if (args.empty()) error_no_arg("one or more breakpoint numbers");
  range_state = {};
  std::string_view text = args;
  while (!(text = skip_blanks(text)).empty()) {
    const std::string_view at = text;
    const int number = get_number_or_range(text);
    if (number == 0) {
      warning(_("bad breakpoint number at or near '%s'"), c_str(at));
      continue;
    }
    breakpoint *b = get_breakpoint(number);
    if (!b) {
      printf_unfiltered(_("No breakpoint number %d.\n"), number);
      continue;
    }
    // The operation may delete the partner along with `b`, so it is found again by number.
    const std::optional<int> related_number =
        b->related_breakpoint ? std::optional<int>(b->related_breakpoint->number) : std::nullopt;
    operation(b);
    if (related_number) {
      if (breakpoint *related = get_breakpoint(*related_number)) operation(related);
    }
  }
}

bp_location *find_location_by_number(std::string_view text) {
  const std::size_t dot = text.find('.');
  std::string_view number_text = text.substr(0, dot);
  std::string_view location_text = text.substr(dot + 1);
  range_state = {};
  const std::string shown_number(number_text);
  const int number = get_number_or_range(number_text);
  breakpoint *b = number ? get_breakpoint(number) : nullptr;
  if (!b) error(_("Bad breakpoint number '%s'"), shown_number.c_str());
  const std::string shown_location(location_text);
  const int which = get_number_or_range(location_text);
  bp_location *loc = b->loc;
  for (int i = 1; loc && i < which; ++i) loc = loc->next;
  if (which == 0 || !loc) error(_("Bad breakpoint location number '%s'"), shown_location.c_str());
  return loc;
}

// The commands.

void break_command_entry(std::string_view arg, bool from_tty) {
  break_command_1(arg, false, false, from_tty);
}

void commands_command(std::string_view args, bool from_tty) {
  if (executing_commands_command) {
    error(_("Can't use the \"commands\" command among a breakpoint's commands."));
  }
  std::string_view text = args;
  const int number = text.empty() ? breakpoint_count : get_number_trailer(text, '\0');
  if (!skip_blanks(text).empty()) {
    error(_("Unexpected extra arguments following breakpoint number."));
  }
  breakpoint *b = get_breakpoint(number);
  if (!b) error(_("No breakpoint number %d."), number);
  const std::string prompt =
      string_printf(_("Type commands for when breakpoint %d is hit, one per line."), number);
  breakpoint_set_commands(b, read_command_lines(prompt, from_tty, true));
}

void condition_command(std::string_view args, bool from_tty) {
  if (args.empty()) error_no_arg("breakpoint number");
  std::string_view text = args;
  const int number = get_number_trailer(text, '\0');
  if (number == 0) error(_("Bad breakpoint argument: '%s'"), args.data());
  breakpoint *b = get_breakpoint(number);
  if (!b) error(_("No breakpoint number %d."), number);
  text = skip_blanks(text);
  if (text.empty()) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) loc->cond.reset();
    b->cond_string.reset();
    if (from_tty) printf_filtered(_("Breakpoint %d now unconditional.\n"), number);
  } else {
    // Parse first: a bad condition leaves the old one in place.
    const std::string condition(text);
    std::vector<std::shared_ptr<expression>> parsed;
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      const char *cursor = condition.c_str();
      // A watchpoint's locations are data: its condition belongs where its expression does.
      const block *scope = is_watchpoint(b) ? b->exp_block : block_for_pc(loc->address);
      parsed.push_back(parse_exp_1(cursor, scope, false));
      if (*cursor) error(_("Junk at end of expression"));
    }
    if (!b->loc) parse_expression(text);
    b->cond_string = std::string(text);
    b->condition_not_parsed = false;
    std::size_t i = 0;
    for (bp_location *loc = b->loc; loc; loc = loc->next) loc->cond = parsed[i++];
  }
  breakpoints_changed();
  observer_notify_breakpoint_modified(b->number);
}

void ignore_command(std::string_view args, bool from_tty) {
  if (args.empty()) error_no_arg("a breakpoint number");
  std::string_view text = args;
  const int number = get_number_trailer(text, '\0');
  if (number == 0) error(_("bad breakpoint number: '%s'"), args.data());
  if (skip_blanks(text).empty()) error(_("Second argument (specified ignore-count) is missing."));
  set_ignore_count(number, static_cast<int>(parse_and_eval_long(skip_blanks(text))), from_tty);
  if (from_tty) printf_filtered("\n");
}

void enable_or_disable(std::string_view args, bool enable) {
  if (args.empty()) {
    for (breakpoint *b = breakpoint_chain; b; b = b->next) {
      if (b->type == bp_none) {
        warning(enable ? _("attempted to enable apparently deleted breakpoint #%d?")
                       : _("attempted to disable apparently deleted breakpoint #%d?"),
                b->number);
        continue;
      }
      if (!user_breakpoint_p(b)) continue;
      if (enable) {
        enable_breakpoint(b);
      } else {
        disable_breakpoint(b);
      }
    }
    return;
  }
  if (args.find('.') != std::string_view::npos) {
    bp_location *loc = find_location_by_number(args);
    loc->enabled = enable;
    if (enable) {
      update_breakpoint_locations();
    } else {
      update_breakpoint_locations_quietly();
    }
    return;
  }
  map_breakpoint_numbers(args, [&](breakpoint *b) {
    if (enable) {
      enable_breakpoint(b);
    } else {
      disable_breakpoint(b);
    }
  });
}

void enable_command(std::string_view args, bool) { enable_or_disable(args, true); }
void disable_command(std::string_view args, bool) { enable_or_disable(args, false); }
void enable_once_command(std::string_view args, bool) {
  map_breakpoint_numbers(args, [](breakpoint *b) { enable_breakpoint_disp(b, disp_disable); });
}
void enable_delete_command(std::string_view args, bool) {
  map_breakpoint_numbers(args, [](breakpoint *b) { enable_breakpoint_disp(b, disp_del); });
}

/// Breakpoints that "delete" and "clear" may take: the user's, never the debugger's own.
bool deletable_by_user(const breakpoint *b) { return b->number > 0 && user_breakpoint_p(b); }

void delete_command(std::string_view args, bool from_tty) {
  dont_repeat();
  if (!args.empty()) {
    map_breakpoint_numbers(args, delete_breakpoint);
    return;
  }
  bool any = false;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) any |= deletable_by_user(b);
  if (!any) return;
  if (from_tty && !query(_("Delete all breakpoints? "))) return;
  delete_breakpoints_if([](breakpoint *b) { return deletable_by_user(b); });
}

void clear_command(std::string_view args, bool from_tty) {
  std::vector<symtab_and_line> sals;
  const bool default_mode = args.empty();
  if (!default_mode) {
    std::string_view text = args;
    sals = decode_line_1(text, true, default_breakpoint.valid ? default_breakpoint.source : nullptr,
                         default_breakpoint.line, nullptr, nullptr);
    if (sals.empty()) error(_("No breakpoint at %s."), args.data());
  } else {
    symtab_and_line sal;
    sal.line = default_breakpoint.line;
    sal.symtab = default_breakpoint.source;
    sal.pc = default_breakpoint.address;
    sal.pspace = default_breakpoint.pspace;
    if (!sal.symtab) error(_("No source file specified."));
    sals.push_back(sal);
  }
  std::vector<breakpoint *> found;
  for (const symtab_and_line &sal : sals) {
    for (breakpoint *b = breakpoint_chain; b; b = b->next) {
      if (!deletable_by_user(b) || is_watchpoint(b)) continue;
      if (std::find(found.begin(), found.end(), b) != found.end()) continue;
      for (bp_location *loc = b->loc; loc; loc = loc->next) {
        const bool pc_match =
            sal.pc && (!sal.pspace || loc->pspace == sal.pspace) && loc->address == sal.pc;
        const bool line_match = (default_mode || !sal.pc) && b->source_file && sal.symtab &&
                                *b->source_file == sal.symtab->filename &&
                                b->line_number == sal.line;
        if (pc_match || line_match) {
          found.push_back(b);
          break;
        }
      }
    }
  }
  if (found.empty()) {
    if (default_mode) error(_("No breakpoint at this line."));
    error(_("No breakpoint at %s."), args.data());
  }
  if (found.size() > 1) from_tty = true;
  if (from_tty) {
    printf_unfiltered(found.size() == 1 ? _("Deleted breakpoint ") : _("Deleted breakpoints "));
  }
  breakpoints_changed();
  for (breakpoint *b : found) {
    if (from_tty) printf_unfiltered("%d ", b->number);
    delete_breakpoint(b);
  }
  if (from_tty) putchar_unfiltered('\n');
}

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

void register_tracepoint_commands() {
  const std::string tracepoint_advice =
      "\nDo \"help tracepoints\" for info on other tracepoint commands.";
  cmd_element *command =
      add_com("trace", class_breakpoints, trace_command,
              std::string(_("Set a tracepoint at specified line or function.\n\n"
                            "trace [LOCATION] [thread THREADNUM] [if CONDITION]\n")) +
                  location_paragraph + tracepoint_advice);
  command->completer = location_completer;
  add_com_alias("tp", "trace", class_breakpoints, alias_kind::listed);
  for (const char *abbreviation : {"tr", "tra", "trac"}) {
    add_com_alias(abbreviation, "trace", class_breakpoints, alias_kind::abbreviation);
  }
  command = add_com("ftrace", class_breakpoints, ftrace_command,
                    std::string(_("Set a fast tracepoint at specified line or function.\n\n"
                                  "ftrace [LOCATION] [thread THREADNUM] [if CONDITION]\n")) +
                        location_paragraph + tracepoint_advice);
  command->completer = location_completer;
  add_info("tracepoints", tracepoints_info,
           _("Status of tracepoints, or tracepoint number NUMBER.\n"
             "Convenience variable \"$tpnum\" contains the number of the\n"
             "last tracepoint set."));
  add_info_alias("tp", "tracepoints", alias_kind::listed);
  add_cmd("tracepoints", class_breakpoints, delete_trace_command,
          _("Delete specified tracepoints.\n"
            "Arguments are tracepoint numbers, separated by spaces.\n"
            "No argument means delete all tracepoints."),
          deletelist);
  deprecate_cmd(add_cmd("tracepoints", class_breakpoints, disable_command,
                        _("Disable specified tracepoints.\n"
                          "Arguments are tracepoint numbers, separated by spaces.\n"
                          "No argument means disable all tracepoints."),
                        disablelist),
                "disable");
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
  command->completer = filename_completer;
}

const char breakpoints_info_help[] =
    "Status of user-settable breakpoints, or breakpoint number NUMBER.\n"
    "The \"Type\" column indicates one of:\n"
    "\tbreakpoint     - normal breakpoint\n"
    "\twatchpoint     - watchpoint\n"
    "The \"Disp\" column contains one of \"keep\", \"del\", or \"dis\" to indicate\n"
    "the disposition of the breakpoint after it gets hit.  \"dis\" means that the\n"
    "breakpoint will be disabled.  The \"Address\" and \"What\" columns indicate the\n"
    "address and file/line number respectively.\n\n"
    "Convenience variable \"$_\" and default examine address for \"x\"\n"
    "are set to the address of the last breakpoint listed unless the command\n"
    "is prefixed with \"server \".\n\n"
    "Convenience variable \"$bpnum\" contains the number of the last\n"
    "breakpoint set.";

cmd_list enable_breakpoints_list;
cmd_list breakpoint_set_cmdlist;
cmd_list breakpoint_show_cmdlist;
const char *const always_inserted_enums[] = {"auto", "off", "on"};

}  // namespace

void break_command(std::string_view arg, bool from_tty) { break_command_entry(arg, from_tty); }

void create_tracepoint(std::string_view arg, bool fast, bool from_tty, bool enabled) {
  break_command_really(get_current_arch(), arg, std::nullopt, 0, true, false, fast, 0,
                       pending_break_support, from_tty, enabled, nullptr, true);
}

void map_breakpoint_numbers_to(std::string_view args, function_ref<void(breakpoint *)> operation) {
  map_breakpoint_numbers(args, operation);
}

void tbreak_command(std::string_view arg, bool from_tty) {
  break_command_1(arg, true, false, from_tty);
}

void set_breakpoint(zoxarch *arch, std::string_view location, std::optional<std::string> condition,
                    bool hardware, bool temporary, int thread, int ignore_count, bool pending,
                    bool enabled) {
  break_command_really(arch, location, std::move(condition), thread, false, temporary, hardware,
                       ignore_count, pending ? auto_boolean_on : auto_boolean_off, false, enabled);
}

void set_breakpoint_with_ops(zoxarch *arch, std::string_view location,
                             std::optional<std::string> condition, bool temporary,
                             const breakpoint_ops *ops) {
  break_command_really(arch, location, std::move(condition), -1, false, temporary, false, 0,
                       auto_boolean_on, false, true, ops);
}

void breakpoint_re_set() {
  const language saved_language = current_language->language;
  const unsigned saved_radix = input_radix;
  program_space *const saved_pspace = current_program_space;
  ALL_BREAKPOINTS_SAFE(b, next) {
    const std::string prefix = string_printf("Error in re-setting breakpoint %d: ", b->number);
    catch_errors([&] { breakpoint_re_set_one(b); }, prefix.c_str(), CATCH_MASK_ERROR);
  }
  set_language(saved_language);
  input_radix = saved_radix;
  jit_breakpoint_re_set();
  set_current_program_space(saved_pspace);
  create_overlay_event_breakpoint("_ovly_debug_event");
  for (const char *name : {"longjmp", "_longjmp", "siglongjmp", "_siglongjmp"}) {
    create_longjmp_master_breakpoint(name);
  }
}

void breakpoint_re_set_thread(breakpoint *b) {
  if (b->thread != -1 && in_thread_list(inferior_ptid)) b->thread = pid_to_thread_id(inferior_ptid);
  if (b->loc) b->loc->pspace = current_program_space;
}

void breakpoint_set_commands(breakpoint *b, command_lines commands) {
  b->commands = std::make_shared<const command_lines>(std::move(commands));
  breakpoints_changed();
  observer_notify_breakpoint_modified(b->number);
}

void set_default_breakpoint(bool valid, program_space *pspace, CORE_ADDR address, symtab *source,
                            int line) {
  default_breakpoint = {valid, pspace, address, source, line};
}

void set_ignore_count(int number, int count, bool from_tty) {
  if (count < 0) count = 0;
  breakpoint *b = get_breakpoint(number);
  if (!b) error(_("No breakpoint number %d."), number);
  b->ignore_count = count;
  if (from_tty) {
    if (count == 0) {
      printf_filtered(_("Will stop next time breakpoint %d is reached."), number);
    } else if (count == 1) {
      printf_filtered(_("Will ignore next crossing of breakpoint %d."), number);
    } else {
      printf_filtered(_("Will ignore next %d crossings of breakpoint %d."), count, number);
    }
  }
  breakpoints_changed();
  observer_notify_breakpoint_modified(b->number);
}

control_kind commands_from_control_command(std::string_view args, const script_line &block) {
  if (executing_commands_command) {
    error(_("Can't use the \"commands\" command among a breakpoint's commands."));
  }
  std::string_view text = args;
  const int number = skip_blanks(text).empty() ? breakpoint_count : get_number_trailer(text, '\0');
  if (!skip_blanks(text).empty()) {
    error(_("Unexpected extra arguments following breakpoint number."));
  }
  breakpoint *b = get_breakpoint(number);
  if (!b) error(_("No breakpoint number %d."), number);
  if (block.body_list.size() != 1) error(_("Invalid \"commands\" block structure."));
  breakpoint_set_commands(b, block.body_list.front());
  return control_simple;
}

void until_break_command(std::string_view arg, bool, bool anywhere) {
  frame_info *frame = get_selected_frame(nullptr);
  clear_proceed_status();
  std::string_view text = arg;
  std::vector<symtab_and_line> sals =
      decode_line_1(text, true, default_breakpoint.valid ? default_breakpoint.source : nullptr,
                    default_breakpoint.line, nullptr, nullptr);
  if (sals.size() != 1) error(_("Couldn't get information on specified line."));
  if (!skip_blanks(text).empty()) error(_("Junk at end of arguments."));
  resolve_sal_pc(sals[0]);
  struct momentary {
    breakpoint *b = nullptr;
    ~momentary() {
      if (b) delete_breakpoint(b);
    }
  } at_location, at_caller;
  at_location.b =
      set_momentary_breakpoint(get_frame_arch(frame), sals[0],
                               anywhere ? null_frame_id : get_stack_frame_id(frame), bp_until);
  const frame_id caller = frame_unwind_caller_id(frame);
  if (frame_id_p(caller)) {
    symtab_and_line sal = find_pc_line(frame_unwind_caller_pc(frame), false);
    sal.pc = frame_unwind_caller_pc(frame);
    at_caller.b = set_momentary_breakpoint(get_frame_arch(frame), sal, caller, bp_until);
  }
  proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
}

void _initialize_breakpoint() {
  initialize_breakpoint_records();
  initialize_watchpoints();
  initialize_catchpoints();
  initialize_agent_commands();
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
  const char *enable_help =
      _("Enable some breakpoints.\n"
        "Give breakpoint numbers (separated by spaces) as arguments.\n"
        "With no subcommand, breakpoints are enabled until you command otherwise.\n"
        "This is used to cancel the effect of the \"disable\" command.\n"
        "With a subcommand you can enable temporarily.");
  add_prefix_cmd("enable", class_breakpoints, enable_command, enable_help, enablelist, "enable ",
                 unknown_words::accept, cmdlist);
  if (xdb_commands) add_com("ab", class_breakpoints, enable_command, enable_help);
  add_com_alias("en", "enable", class_breakpoints, alias_kind::abbreviation);
  add_abbrev_prefix_cmd("breakpoints", class_breakpoints, enable_command,
                        _("Enable some breakpoints.\n"
                          "Give breakpoint numbers (separated by spaces) as arguments.\n"
                          "This is used to cancel the effect of the \"disable\" command.\n"
                          "May be abbreviated to simply \"enable\".\n"),
                        enable_breakpoints_list, "enable breakpoints ", unknown_words::accept,
                        enablelist);
  const char *once_help =
      _("Enable breakpoints for one hit.  Give breakpoint numbers.\n"
        "If a breakpoint is hit while enabled in this fashion, it becomes disabled.");
  const char *delete_help =
      _("Enable breakpoints and delete when hit.  Give breakpoint numbers.\n"
        "If a breakpoint is hit while enabled in this fashion, it is deleted.");
  add_cmd("once", class_none, enable_once_command, once_help, enable_breakpoints_list);
  add_cmd("delete", class_none, enable_delete_command, delete_help, enable_breakpoints_list);
  add_cmd("delete", class_none, enable_delete_command, delete_help, enablelist);
  add_cmd("once", class_none, enable_once_command, once_help, enablelist);
  const char *disable_help =
      _("Disable some breakpoints.\n"
        "Arguments are breakpoint numbers with spaces in between.\n"
        "To disable all breakpoints, give no argument.\n"
        "A disabled breakpoint is not forgotten, but has no effect until reenabled.");
  add_prefix_cmd("disable", class_breakpoints, disable_command, disable_help, disablelist,
                 "disable ", unknown_words::accept, cmdlist);
  add_com_alias("dis", "disable", class_breakpoints, alias_kind::abbreviation);
  add_com_alias("disa", "disable", class_breakpoints, alias_kind::abbreviation);
  if (xdb_commands) add_com("sb", class_breakpoints, disable_command, disable_help);
  add_cmd("breakpoints", class_aliases, disable_command,
          std::string(disable_help) + _("\nThis command may be abbreviated \"disable\"."),
          disablelist);
  add_prefix_cmd("delete", class_breakpoints, delete_command,
                 _("Delete some breakpoints or auto-display expressions.\n"
                   "Arguments are breakpoint numbers with spaces in between.\n"
                   "To delete all breakpoints, give no argument.\n\n"
                   "Also a prefix command for deletion of other ZOX objects.\n"
                   "The \"unset\" command is also an alias for \"delete\"."),
                 deletelist, "delete ", unknown_words::accept, cmdlist);
  add_com_alias("d", "delete", class_breakpoints, alias_kind::abbreviation);
  add_com_alias("del", "delete", class_breakpoints, alias_kind::abbreviation);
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
  if (dbx_commands) {
    add_abbrev_prefix_cmd("stop", class_breakpoints, stop_command,
                          _("Break in function/address or break at a line in the current file."),
                          stoplist, "stop ", unknown_words::accept, cmdlist);
    add_cmd("in", class_breakpoints, stopin_command, _("Break in function or address."), stoplist);
    add_cmd("at", class_breakpoints, stopat_command, _("Break at a line in the current file."),
            stoplist);
    add_com("status", class_status, breakpoints_info, breakpoints_info_help);
  }
  register_tracepoint_commands();
  add_info("breakpoints", breakpoints_info, breakpoints_info_help);
  add_info_alias("b", "breakpoints", alias_kind::abbreviation);
  if (xdb_commands) add_com("lb", class_breakpoints, breakpoints_info, breakpoints_info_help);
  add_cmd("breakpoints", class_maintenance, maintenance_info_breakpoints,
          _("Status of all breakpoints, or breakpoint number NUMBER.\n"
            "The \"Type\" column indicates one of:\n"
            "\tbreakpoint     - normal breakpoint\n"
            "\twatchpoint     - watchpoint\n"
            "\tlongjmp        - internal breakpoint used to step through longjmp()\n"
            "\tlongjmp resume - internal breakpoint at the target of longjmp()\n"
            "\tuntil          - internal breakpoint used by the \"until\" command\n"
            "\tfinish         - internal breakpoint used by the \"finish\" command\n"
            "The \"Disp\" column contains one of \"keep\", \"del\", or \"dis\" to indicate\n"
            "the disposition of the breakpoint after it gets hit.  \"dis\" means that the\n"
            "breakpoint will be disabled.  The \"Address\" and \"What\" columns indicate the\n"
            "address and file/line number respectively.\n\n"
            "Convenience variable \"$_\" and default examine address for \"x\"\n"
            "are set to the address of the last breakpoint listed unless the command\n"
            "is prefixed with \"server \".\n\n"
            "Convenience variable \"$bpnum\" contains the number of the last\n"
            "breakpoint set."),
          maintenanceinfolist);
  add_setshow_zinteger_cmd(
      "can-use-hw-watchpoints", class_support, can_use_hw_watchpoints, setlist, showlist,
      {.set_doc = _("Set debugger's willingness to use watchpoint hardware."),
       .show_doc = _("Show debugger's willingness to use watchpoint hardware."),
       .help_doc = _("If zero, zox will not use hardware for new watchpoints, even if\n"
                     "such is available.  (However, any hardware watchpoints that were\n"
                     "created before setting this to nonzero, will continue to use watchpoint\n"
                     "hardware.)"),
       .shown_as = _("Debugger's willingness to use watchpoint hardware is %s.\n")});
  add_prefix_cmd(
      "breakpoint", class_maintenance, [](std::string_view, bool) {},
      _("Breakpoint specific settings\n"
        "Configure various breakpoint-specific variables such as\n"
        "pending breakpoint behavior"),
      breakpoint_set_cmdlist, "set breakpoint ", unknown_words::refuse, setlist);
  add_prefix_cmd(
      "breakpoint", class_maintenance, [](std::string_view, bool) {},
      _("Breakpoint specific settings\n"
        "Configure various breakpoint-specific variables such as\n"
        "pending breakpoint behavior"),
      breakpoint_show_cmdlist, "show breakpoint ", unknown_words::refuse, showlist);
  add_setshow_auto_boolean_cmd(
      "pending", class_none, pending_break_support, breakpoint_set_cmdlist, breakpoint_show_cmdlist,
      {.set_doc = _("Set debugger's behavior regarding pending breakpoints."),
       .show_doc = _("Show debugger's behavior regarding pending breakpoints."),
       .help_doc = _("If on, an unrecognized breakpoint location will cause zox to create a\n"
                     "pending breakpoint.  If off, an unrecognized breakpoint location results "
                     "in\nan error.  If auto, an unrecognized breakpoint location results in a\n"
                     "user-query to see if a pending breakpoint should be created."),
       .shown_as = _("Debugger's behavior regarding pending breakpoints is %s.\n")});
  add_setshow_boolean_cmd(
      "auto-hw", class_none, automatic_hardware_breakpoints, breakpoint_set_cmdlist,
      breakpoint_show_cmdlist,
      {.set_doc = _("Set automatic usage of hardware breakpoints."),
       .show_doc = _("Show automatic usage of hardware breakpoints."),
       .help_doc = _("If set, the debugger will automatically use hardware breakpoints for\n"
                     "breakpoints set with \"break\" but falling in read-only memory.  If not "
                     "set,\na warning will be emitted for such breakpoints."),
       .shown_as = _("Automatic usage of hardware breakpoints is %s.\n")});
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
         if (std::string_view(value) == "auto") {
           fprintf_filtered(stream, _("Always inserted breakpoint mode is %s (currently %s).\n"),
                            value, breakpoints_always_inserted_mode() ? "on" : "off");
         } else {
           fprintf_filtered(stream, _("Always inserted breakpoint mode is %s.\n"), value);
         }
       }});
}
