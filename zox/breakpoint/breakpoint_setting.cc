// Making breakpoints from location texts, and making them again when symbols change: the commands
// that make them ("break" and its kin, and the momentary ones of "until" and "advance") and those
// that give one a condition, an ignore count or a command list.

#include <algorithm>
#include <cstdlib>
#include <set>

#include "pallum/char_class.h"
#include "pallum/scope.h"
#include "pallum/text.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/breakpoint_commands_internal.h"
#include "zox/breakpoint/catchpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/script.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/infrun.h"
#include "zox/run/jit.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/block.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"

auto_boolean pending_break_support = auto_boolean_auto;

int next_breakpoint_number() {
  set_internalvar_integer(lookup_internalvar("bpnum"), ++breakpoint_count);
  return breakpoint_count;
}

namespace {

/// Where a command given no location acts: the place of the frame last shown, when `valid`.
struct default_location {
  bool valid = false;
  program_space *pspace = nullptr;
  CORE_ADDR address = 0;
  symtab *source = nullptr;
  int line = 0;
} default_breakpoint;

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

/// The number after a "thread" or "task" keyword, consumed from `rest`.
int clause_number(std::string_view &rest, const char *junk_message) {
  rest = skip_blanks(rest);
  const std::size_t before = rest.size();
  const ULONGEST number = strtoulst(rest, 0);
  if (rest.size() == before) error("%s", junk_message);
  return static_cast<int>(number);
}

/// The "if", "thread" and "task" clauses after a location whose code is at `pc`.
condition_and_thread find_condition_and_thread(std::string_view text, CORE_ADDR pc) {
  condition_and_thread found;
  while (!(text = skip_blanks(text)).empty()) {
    std::size_t end = 0;
    while (end < text.size() && !is_blank(text[end])) ++end;
    const std::string_view token = text.substr(0, end);
    std::string_view rest = text.substr(std::min(end + 1, text.size()));
    if (subset_compare(token, "if")) {
      const std::string_view condition = condition_extent(rest, pc);
      text = rest.substr(condition.size());
      found.condition = std::string(skip_blanks(trim_trailing_blanks(condition)));
    } else if (subset_compare(token, "thread")) {
      found.thread = clause_number(rest, _("Junk after thread keyword."));
      if (!valid_thread_id(found.thread)) error(_("Unknown thread %d."), found.thread);
      text = rest;
    } else if (subset_compare(token, "task")) {
      found.task = clause_number(rest, _("Junk after task keyword."));
      if (!ada_breakpoints.valid_task_id(found.task)) error(_("Unknown task %d."), found.task);
      text = rest;
    } else {
      error(_("Junk at end of arguments."));
    }
  }
  return found;
}

bool at_default_location(std::string_view arg) {
  return arg.empty() || (arg.starts_with("if") && arg.size() > 2 && is_blank(arg[2]));
}

/// The places a location text names; advances `arg` past the location.
std::vector<symtab_and_line> parse_breakpoint_sals(std::string_view &arg) {
  if (!at_default_location(arg)) return decode_location_at_default(arg);
  if (!default_breakpoint.valid) error(_("No default breakpoint address now."));
  symtab_and_line sal = default_place();
  sal.explicit_pc = true;
  return {sal};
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
      if (get_user_print_options().address_print || !b->source_file) {
        printf_filtered(" at ");
        fputs_filtered(paddress(b->loc->arch, b->loc->address), zox_stdout);
      }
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
  if (!found.empty() && sal.explicit_line) {
    // A line named without code of its own stands for the next line that has some: the program
    // stops there, so that is the line the breakpoint names. A function's start keeps its line,
    // which for code inlined there is the line of the call.
    sal.symtab = found.front().symtab;
    sal.line = found.front().line;
  }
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
  // Code of one line in two blocks (a loop on a function's first line) can reach the same
  // address once the prologue is skipped; one place is one location.
  std::vector<symtab_and_line> places;
  for (const symtab_and_line &each : kept) {
    auto same_place = [&each](const symtab_and_line &earlier) {
      return earlier.pc == each.pc && earlier.pspace == each.pspace;
    };
    if (std::none_of(places.begin(), places.end(), same_place)) places.push_back(each);
  }
  if (places.size() == 1 && places.front().pc != sal.pc) skip_prologue_sal(sal);
  if (places.size() <= 1) return {sal};
  return places;
}

/// What a command asks of a new breakpoint; the location text is apart.
struct breakpoint_request {
  zoxarch *arch = nullptr;
  bptype type = bp_breakpoint;  ///< An ordinary or hardware breakpoint, or a tracepoint.
  /// The condition, thread and task, unless `clauses_in_text`: then they follow the location.
  condition_and_thread clauses;
  bool clauses_in_text = true;
  bool temporary = false;
  int ignore_count = 0;
  auto_boolean pending_support = auto_boolean_auto;
  bool from_tty = false;
  bool enabled = true;
  const breakpoint_ops *ops = nullptr;
};

/// A breakpoint of the request's type, number and disposition, not yet mentioned.
breakpoint *new_breakpoint(const breakpoint_request &request, const symtab_and_line *sal) {
  breakpoint *b = sal ? set_raw_breakpoint(request.arch, *sal, request.type)
                      : set_raw_breakpoint_without_location(request.arch, request.type);
  b->number = next_breakpoint_number();
  b->ignore_count = request.ignore_count;
  b->disposition = request.temporary ? disp_del : disp_keep;
  b->enable_state = request.enabled ? bp_enabled : bp_disabled;
  return b;
}

/// A breakpoint whose location is not found yet: it keeps the whole text, clauses and all, for the
/// re-set that finds it.
void make_pending_breakpoint(const breakpoint_request &request, std::string_view arg) {
  breakpoint *b = new_breakpoint(request, nullptr);
  b->location_string = std::string(arg);
  b->condition_not_parsed = request.clauses_in_text;
  if (!request.clauses_in_text) {
    b->cond_string = request.clauses.condition;
    b->thread = request.clauses.thread;
  }
  b->ops = request.ops;
  mention(b);
  update_breakpoint_locations();
}

void check_fast_tracepoint_places(zoxarch *arch, const std::vector<symtab_and_line> &sals) {
  for (const symtab_and_line &sal : sals) {
    char *why = nullptr;
    if (!zoxarch_fast_tracepoint_valid_at(arch, sal.pc, nullptr, &why)) {
      const std::string reason = why ? std::string(why) : std::string();
      std::free(why);
      error(_("May not have a fast tracepoint at 0x%s%s"), phex_nz(sal.pc), reason.c_str());
    }
  }
}

/// One breakpoint for a place the location text names, with a location at each code address of
/// its line. `location_text` is what re-sets decode; empty, the breakpoint's address stands in.
void make_breakpoint_at(const symtab_and_line &given, const std::string &location_text,
                        const breakpoint_request &request) {
  const std::vector<symtab_and_line> expanded = expand_line_sal_maybe(given);
  if (request.type == bp_hardware_breakpoint) check_hardware_breakpoint_room();
  breakpoint *b = nullptr;
  for (const symtab_and_line &sal : expanded) {
    if (request.from_tty) {
      describe_other_breakpoints(sal.pspace ? sal.pspace : current_program_space, sal.pc,
                                 request.clauses.thread);
    }
    if (!b) {
      b = new_breakpoint(request, &sal);
      b->thread = request.clauses.thread;
      b->task = request.clauses.task;
      b->cond_string = request.clauses.condition;
    } else {
      add_location_to_breakpoint(b, sal);
    }
  }
  for (bp_location *loc = b->loc; loc; loc = loc->next) {
    if (!is_tracepoint(b) && bp_loc_is_permanent(loc)) b->enable_state = bp_permanent;
  }
  parse_location_conditions(b);
  b->location_string = location_text.empty()
                           ? std::string("*") + paddress(b->loc->arch, b->loc->address)
                           : location_text;
  b->ops = request.ops;
  mention(b);
}

/// Makes a breakpoint for each place that `arg` names, or a pending one when there is none yet
/// and the request allows it.
void break_command_really(std::string_view arg, breakpoint_request request) {
  std::string_view rest = arg;
  std::vector<symtab_and_line> sals;
  try {
    sals = parse_breakpoint_sals(rest);
  } catch (const zox_error &e) {
    if (e.error != ERR_NOT_FOUND || request.pending_support == auto_boolean_off) throw;
    exception_print(zox_stderr, e);
    if (request.pending_support == auto_boolean_auto &&
        !nquery(_("Make breakpoint pending on future shared library load? "))) {
      return;
    }
    make_pending_breakpoint(request, arg);
    return;
  }
  if (sals.empty()) return;
  for (symtab_and_line &sal : sals) resolve_sal_pc(sal);
  if (request.type == bp_fast_tracepoint) check_fast_tracepoint_places(request.arch, sals);
  if (request.clauses_in_text) request.clauses = find_condition_and_thread(rest, sals.front().pc);
  const std::string location_text(trim_trailing_blanks(arg.substr(0, arg.size() - rest.size())));
  for (const symtab_and_line &given : sals) make_breakpoint_at(given, location_text, request);
  if (sals.size() > 1) {
    warning(_("Multiple breakpoints were set.\n"
              "Use the \"delete\" command to delete unwanted breakpoints."));
  }
  update_breakpoint_locations();
}

/// "break" and its temporary and hardware kin: the clauses follow the location.
void break_command_1(std::string_view arg, bool temporary, bool hardware, bool from_tty) {
  break_command_really(arg, {.arch = target_zoxarch,
                             .type = hardware ? bp_hardware_breakpoint : bp_breakpoint,
                             .temporary = temporary,
                             .pending_support = pending_break_support,
                             .from_tty = from_tty});
}

/// "stop in" takes a function or an address: not a file and line, nor a bare line number.
bool names_function_or_address(std::string_view arg) {
  if (arg.starts_with('*')) return true;
  if (arg.empty()) return false;
  const std::size_t colon = arg.find(':');
  if (colon != std::string_view::npos) return colon + 1 < arg.size() && arg[colon + 1] == ':';
  return !is_digit(arg.front());
}

/// "stop at" takes a line: a number, or a file and line, but not a method's "::".
bool names_line(std::string_view arg) {
  if (arg.empty() || arg.starts_with('*')) return false;
  const std::size_t colon = arg.find(':');
  if (colon != std::string_view::npos) return !(colon + 1 < arg.size() && arg[colon + 1] == ':');
  return is_digit(arg.front());
}

/// A location the user had disabled, as a re-set finds it again.
struct disabled_place {
  std::optional<std::string> function;
  CORE_ADDR address;
};

/// Whether two of the breakpoint's locations are in functions of one name.
bool locations_share_a_function(const breakpoint *b) {
  std::set<std::string_view> seen;
  for (const bp_location *loc = b->loc; loc; loc = loc->next) {
    if (loc->function_name && !seen.insert(*loc->function_name).second) return true;
  }
  return false;
}

/// Disables the new locations that stand for disabled old ones: the one at the same address when
/// the function has several locations, else the one in the same function.
void disable_again(breakpoint *b, const std::vector<disabled_place> &disabled) {
  if (disabled.empty()) return;
  const bool shared_function = locations_share_a_function(b);
  for (const disabled_place &was : disabled) {
    if (!was.function) continue;
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      const bool same =
          shared_function ? loc->address == was.address : loc->function_name == was.function;
      if (same) {
        loc->enabled = false;
        break;
      }
    }
  }
}

/// Gives a breakpoint new locations, one for each place, keeping disabled the ones the user had
/// disabled: by address when the function has several locations, else by function.
void replace_breakpoint_locations(breakpoint *b, const std::vector<symtab_and_line> &places) {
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
  disable_again(b, disabled);
  update_breakpoint_locations();
}

bool all_locations_shlib_disabled(const breakpoint *b) {
  for (const bp_location *loc = b->loc; loc; loc = loc->next) {
    if (!loc->shlib_disabled) return false;
  }
  return true;
}

/// Which of the places that a breakpoint's text names again is the breakpoint's own. One command
/// that found several (the overloads of a method, the two copies of a constructor) made a
/// breakpoint for each with the same text, so each keeps the place at one of its old addresses;
/// the first stands in when none is there any more.
symtab_and_line place_of_breakpoint(const breakpoint *b, std::vector<symtab_and_line> &sals) {
  for (symtab_and_line &sal : sals) resolve_sal_pc(sal);
  for (const symtab_and_line &sal : sals) {
    for (const bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->address == sal.pc) return sal;
    }
  }
  return sals.front();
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
    if (!tolerated) {
      b->enable_state = bp_disabled;
      throw;
    }
    // A place that is gone keeps no location at its old address, where enabling the breakpoint
    // would plant an instruction in whatever is there now; a library's that is only unloaded
    // waits for it.
    if (e.error == ERR_NOT_FOUND && !all_locations_shlib_disabled(b)) {
      replace_breakpoint_locations(b, {});
    }
    return;
  }
  if (sals.empty()) return;
  if (b->condition_not_parsed && !skip_blanks(text).empty()) {
    condition_and_thread clauses = find_condition_and_thread(text, sals.front().pc);
    if (clauses.condition) b->cond_string = clauses.condition;
    b->thread = clauses.thread;
    b->task = clauses.task;
  }
  b->condition_not_parsed = false;
  replace_breakpoint_locations(b, expand_line_sal_maybe(place_of_breakpoint(b, sals)));
}

/// The breakpoint that the argument of "commands" names: the last one made when there is none.
breakpoint *breakpoint_for_commands(std::string_view args) {
  if (executing_breakpoint_commands) {
    error(_("Can't use the \"commands\" command among a breakpoint's commands."));
  }
  std::string_view text = args;
  const int number = skip_blanks(text).empty() ? breakpoint_count : get_number_trailer(text, '\0');
  if (!skip_blanks(text).empty()) {
    error(_("Unexpected extra arguments following breakpoint number."));
  }
  breakpoint *b = get_breakpoint(number);
  if (!b) error(_("No breakpoint number %d."), number);
  return b;
}

}  // namespace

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

void commands_command(std::string_view args, bool from_tty) {
  breakpoint *b = breakpoint_for_commands(args);
  const std::string prompt =
      string_printf(_("Type commands for when breakpoint %d is hit, one per line."), b->number);
  breakpoint_set_commands(b, read_command_lines(prompt, from_tty, true));
}

void condition_command(std::string_view args, bool from_tty) {
  if (args.empty()) error_no_arg("breakpoint number");
  std::string_view text = args;
  const int number = get_number_trailer(text, '\0');
  if (number == 0) error(_("Bad breakpoint argument: '%s'"), c_str(args));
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
  if (number == 0) error(_("bad breakpoint number: '%s'"), c_str(args));
  if (skip_blanks(text).empty()) error(_("Second argument (specified ignore-count) is missing."));
  set_ignore_count(number, static_cast<int>(parse_and_eval_long(skip_blanks(text))), from_tty);
  if (from_tty) printf_filtered("\n");
}

void break_command(std::string_view arg, bool from_tty) {
  break_command_1(arg, false, false, from_tty);
}

void create_tracepoint(std::string_view arg, bool fast, bool from_tty, bool enabled) {
  break_command_really(arg, {.arch = get_current_arch(),
                             .type = fast ? bp_fast_tracepoint : bp_tracepoint,
                             .pending_support = pending_break_support,
                             .from_tty = from_tty,
                             .enabled = enabled});
}

void tbreak_command(std::string_view arg, bool from_tty) {
  break_command_1(arg, true, false, from_tty);
}

void set_breakpoint(zoxarch *arch, std::string_view location, std::optional<std::string> condition,
                    bool hardware, bool temporary, int thread, int ignore_count, bool pending,
                    bool enabled) {
  break_command_really(location, {.arch = arch,
                                  .type = hardware ? bp_hardware_breakpoint : bp_breakpoint,
                                  .clauses = {.condition = std::move(condition), .thread = thread},
                                  .clauses_in_text = false,
                                  .temporary = temporary,
                                  .ignore_count = ignore_count,
                                  .pending_support = pending ? auto_boolean_on : auto_boolean_off,
                                  .enabled = enabled});
}

void set_breakpoint_with_ops(zoxarch *arch, std::string_view location,
                             std::optional<std::string> condition, bool temporary,
                             const breakpoint_ops *ops) {
  break_command_really(location, {.arch = arch,
                                  .clauses = {.condition = std::move(condition)},
                                  .clauses_in_text = false,
                                  .temporary = temporary,
                                  .pending_support = auto_boolean_on,
                                  .ops = ops});
}

namespace {

/// Locations keep the section they were found in; one whose object file has gone forgets it,
/// so that it is looked up by its address alone.
void forget_freed_sections() {
  std::set<const obj_section *> live;
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    for (objfile *file : all_objfiles(pspace)) {
      for (const obj_section &section : file->sections) live.insert(&section);
    }
  }
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->section && !live.contains(loc->section)) loc->section = nullptr;
    }
  }
}

}  // namespace

void breakpoint_re_set() {
  forget_freed_sections();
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
  create_master_breakpoints();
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
  breakpoint *b = breakpoint_for_commands(args);
  if (block.body_list.size() != 1) error(_("Invalid \"commands\" block structure."));
  breakpoint_set_commands(b, block.body_list.front());
  return control_simple;
}

void until_break_command(std::string_view arg, bool, bool anywhere) {
  frame_info *frame = get_selected_frame(nullptr);
  clear_proceed_status();
  std::string_view text = arg;
  std::vector<symtab_and_line> sals = decode_location_at_default(text);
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

std::vector<symtab_and_line> decode_location_at_default(std::string_view &text) {
  if (!default_breakpoint.valid) return decode_line_1(text, true, nullptr, 0, nullptr, nullptr);
  return decode_line_1(text, true, default_breakpoint.source, default_breakpoint.line, nullptr,
                       nullptr);
}

symtab_and_line default_place() {
  symtab_and_line sal;
  sal.pspace = default_breakpoint.pspace;
  sal.pc = default_breakpoint.address;
  sal.line = default_breakpoint.line;
  sal.symtab = default_breakpoint.source;
  return sal;
}
