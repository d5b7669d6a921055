// Making watchpoints, turning their values into watched ranges, and checking them at a stop.

#include "zox/breakpoint/watchpoint.h"

#include <algorithm>

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// A value kept alive by the breakpoint record or a stop link.
std::shared_ptr<value> hold(value *kept) {
  // The empty deleter frees nothing itself. It captures a held_value, and that captured reference
  // keeps the value alive until the last shared pointer is gone. A null value stays a null
  // pointer, which the rest of this code reads as "unreadable".
  if (!kept) return nullptr;
  return std::shared_ptr<value>(kept, [keeper = held_value(kept)](value *) {});
}

// What one evaluation of a watched expression gave. A null `val` beside a set `result` means the
// expression has a place in memory whose contents could not be read. Both null means that the
// evaluation itself ran into unreadable memory.
struct fetched_value {
  value *val = nullptr;           ///< The result, when its contents could be read.
  value *result = nullptr;        ///< The result, perhaps lazy or unreadable.
  std::vector<held_value> chain;  ///< Every value made, newest first.
};

// Evaluates between a mark and a release, so that `chain` holds the intermediate values as well as
// the result. With `want_chain` false the new values stay on the global chain, and the caller has
// to free them back to a mark of its own, as watchpoint_check does.
fetched_value fetch_watchpoint_value(const expression &exp, bool want_chain) {
  fetched_value fetched;
  const value_chain_mark mark = value_mark();
  value *result = nullptr;
  try {
    result = evaluate_expression(exp);
  } catch (const zox_error &e) {
    // Memory that cannot be read yet may become readable; the watchpoint is set all the same.
    if (e.error != ERR_MEMORY) throw;
  }
  fetched.result = result;
  if (result) {
    if (!result->lazy) {
      fetched.val = result;
    } else {
      // A lazy result has an address but no contents yet. When fetching them fails, the error is
      // dropped and only `val` stays null, so update_watchpoint can still make a location from
      // `result`.
      try {
        value_fetch_lazy(result);
        fetched.val = result;
      } catch (const zox_error &) {
      }
    }
  }
  // This also runs after a memory error, so the values read before the failure still become
  // watched ranges.
  if (want_chain) fetched.chain = value_release_to_mark(mark);
  return fetched;
}

bool is_aggregate(value *of) {
  const type *resolved = resolved_type(of);
  return resolved->code() == TYPE_CODE_STRUCT || resolved->code() == TYPE_CODE_ARRAY;
}

/// The number of hardware ranges the chain needs, or 0 when hardware cannot watch it.
int can_use_hardware_watchpoint(const std::vector<held_value> &chain) {
  // The chain is newest first, so index 0 is normally the final result. Lazy values were never
  // read and need no range. A struct or array counts only as the result, since otherwise just a
  // part of it was used. For `p->x`, with `p` and `x` read from memory, the count is 2 and the
  // struct between them adds nothing.
  if (!can_use_hw_watchpoints) return 0;
  int found = 0;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    value *v = chain[i].get();
    if (v->lval == lval_memory) {
      if (v->lazy) continue;
      if (i == 0 || !is_aggregate(v)) {
        const int length = static_cast<int>(value_type(v)->length);
        if (!current_target.to_region_ok_for_hw_watchpoint(value_address(v), length)) return 0;
        ++found;
      }
    } else if ((v->lval != not_lval && !v->modifiable) || v->lval == lval_register) {
      // A register, or a value with a place that cannot be modified, has no memory for hardware to
      // watch, so one such value rules out hardware for the whole expression. Plain computed
      // values (not_lval) are passed over.
      return 0;
    }
  }
  return found;
}

// The numbers match the `access` argument of watch_command_1: 0 write, 1 read, 2 either. They are
// stored in each location and handed to the target on removal.
int watch_type_of(const breakpoint *b) {
  if (b->type == bp_read_watchpoint) return 1;
  if (b->type == bp_access_watchpoint) return 2;
  return 0;
}

// The watchpoint and its scope breakpoint are marked together, so neither outlives the other. Once
// marked, update_watchpoint gives the watchpoint no new locations.
void mark_out_of_scope(breakpoint *b) {
  b->disposition = disp_del_at_next_stop;
  if (b->related_breakpoint) b->related_breakpoint->disposition = disp_del_at_next_stop;
}

/// Keeps the frame selection of its creation.
class frame_selection_saver {
public:
  // The frame is remembered by id and not by pointer, and is looked up again at the end. Without a
  // stack, or when the frame no longer exists by then, the destructor leaves the selection as it
  // is.
  frame_selection_saver() {
    if (has_stack_frames()) saved_ = get_frame_id(get_selected_frame(nullptr));
  }
  ~frame_selection_saver() {
    if (!frame_id_p(saved_)) return;
    if (frame_info *frame = frame_find_by_id(saved_)) select_frame(frame);
  }
  frame_selection_saver(const frame_selection_saver &) = delete;
  frame_selection_saver &operator=(const frame_selection_saver &) = delete;

private:
  frame_id saved_ = null_frame_id;
};

/// A thread number as typed (base by prefix), which must name a thread.
int read_thread_number(std::string_view number) {
  // The whole word has to be a number: "3x" leaves "x" unread and is refused as an invalid
  // specification, while a well-formed number without a thread gets the second error.
  std::string_view rest = number;
  const std::optional<LONGEST> thread = consume_integer(rest, 0);
  if (!thread || !skip_blanks(rest).empty()) {
    error(_("Invalid thread ID specification %s."), std::string(number).c_str());
  }
  if (!valid_thread_id(static_cast<int>(*thread))) {
    error(_("Unknown thread %d."), static_cast<int>(*thread));
  }
  return static_cast<int>(*thread);
}

/// Where the last word of `text` starts.
std::size_t last_word_start(std::string_view text) {
  const std::size_t blank = text.find_last_of(" \t");
  return blank == std::string_view::npos ? 0 : blank + 1;
}

/// Where the first word of `text` ends.
std::size_t first_word_end(std::string_view text) {
  // find_first_of answers npos, the largest size_t, when there is no blank, so the minimum then
  // falls on the end of the text.
  return std::min(text.find_first_of(" \t"), text.size());
}

/// Cuts a trailing "thread N" from the argument and answers N, or -1.
int take_thread_clause(std::string_view &arg) {
  // Works backwards from the end of the text. For "x thread 2" the number is "2", the keyword is
  // "thread", and `arg` becomes "x ". In "thread 2" nothing is left for an expression, so -1 is
  // returned and `arg` stays whole, to be parsed as an expression.
  const std::string_view trimmed = trim_trailing_blanks(arg);
  const std::string_view number = trimmed.substr(last_word_start(trimmed));
  const std::string_view before_number =
      trim_trailing_blanks(trimmed.substr(0, trimmed.size() - number.size()));
  const std::string_view keyword = before_number.substr(last_word_start(before_number));
  const std::string_view expression =
      before_number.substr(0, before_number.size() - keyword.size());
  if (number.empty() || keyword.empty() || trim_trailing_blanks(expression).empty() ||
      !subset_compare(keyword, "thread")) {
    return -1;
  }
  const int thread = read_thread_number(number);
  arg = expression;
  return thread;
}

/// The clauses after the expression: "if COND" and "thread N", in either order. A condition
/// ends where a "thread" clause begins.
struct watch_clauses {
  std::optional<std::string> condition;
  int thread = -1;
};

/// A watchpoint's condition, checked by parsing it in the expression's block.
std::string parse_watch_condition(std::string_view text, const block *scope) {
  // The parser needs a terminated string and moves `cursor` past what it used. The parsed form is
  // dropped and only the trimmed text is returned; update_watchpoint parses it again when it
  // attaches the condition to a location.
  const std::string copy(text);
  const char *cursor = copy.c_str();
  parse_exp_1(cursor, scope, true);
  if (!skip_blanks(cursor).empty()) error(_("Junk at end of command."));
  return std::string(skip_blanks(trim_trailing_blanks(text)));
}

/// Consumes the clauses from the front of `rest`, up to a word that begins none.
watch_clauses take_clauses(std::string_view &rest, const block *scope, int thread) {
  // A thread already cut from the end of the command comes in through `thread`. A further "thread"
  // clause is then not consumed here and stays in `rest`, which the caller reports as junk. A
  // second "if" ends the loop in the same way.
  watch_clauses found{.thread = thread};
  while (true) {
    rest = skip_blanks(rest);
    const std::string_view word = rest.substr(0, first_word_end(rest));
    const std::string_view after = rest.substr(word.size());
    if (word.empty()) return found;
    if (!found.condition && subset_compare(word, "if")) {
      // A failed find gives npos, so the minimum is the nearest "thread" clause or the end of the
      // text. For " y > 1 thread 2" the stop is 6: the condition is "y > 1", and " thread 2" goes
      // back into `rest` for the next round.
      const std::size_t stop =
          std::min({after.size(), after.find(" thread "), after.find("\tthread ")});
      found.condition = parse_watch_condition(after.substr(0, stop), scope);
      rest = after.substr(stop);
    } else if (found.thread == -1 && subset_compare(word, "thread")) {
      const std::string_view number = skip_blanks(after);
      found.thread = read_thread_number(number.substr(0, first_word_end(number)));
      rest = number.substr(first_word_end(number));
    } else {
      return found;
    }
  }
}

/// Whether the program is still in the code of the watchpoint's frame on the way out: the
/// frame is no longer found by its id, but the scope breakpoint at its return address has not
/// been reached and the innermost frame runs the same function. Epilogues that an architecture
/// does not recognise restore the frame's registers before the return.
/// Whether the innermost frame runs the function that the watchpoint's expression belongs to.
bool runs_watched_function(const breakpoint *b, frame_info *current) {
  // The expression's block may be nested deep inside the function, so the test is containment in
  // the function's outer block and not equality. A pc without a known function counts as not being
  // in it.
  symbol *function = get_frame_function(current);
  return function && contained_in(b->exp_block, function->ginfo.value.block);
}

bool still_leaving_frame(const breakpoint *b, frame_info *current) {
  // Without a scope breakpoint there is nothing left to report the end of the frame later, so a
  // missing frame has to be taken as out of scope at once.
  if (!b->related_breakpoint || b->watchpoint_triggered_state == watch_triggered_yes) return false;
  return runs_watched_function(b, current);
}

}  // namespace

int can_use_hw_watchpoints = 1;

bool watchpoint_in_thread_scope(const breakpoint *b) {
  // A null thread id means that the expression uses no frame and can be checked from any thread.
  // Otherwise the selected thread has to be the one the watchpoint was made in, and it must be
  // stopped, because its frames are read. The callers leave the watchpoint untouched when this is
  // false.
  return b->watchpoint_thread == null_ptid ||
         (b->watchpoint_thread == inferior_ptid && !is_executing(inferior_ptid));
}

int hw_watchpoint_used_count(int type, int *other_type_used) {
  int count = 0;
  *other_type_used = 0;
  // Disabled watchpoints take no part in either answer. `other_type_used` is a flag and not a
  // count: it is 1 as soon as one enabled hardware watchpoint of a different type exists.
  for (const breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (!breakpoint_enabled(b)) continue;
    if (b->type == type) {
      ++count;
    } else if (is_hardware_watchpoint(b)) {
      *other_type_used = 1;
    }
  }
  return count;
}

// The old locations go first, so each early return after that leaves the watchpoint with none. The
// steps then depend on each other: select the frame, parse, evaluate, choose hardware or software,
// and build the locations from the evaluated chain.
void update_watchpoint(breakpoint *b, bool reparse) {
  if (!watchpoint_in_thread_scope(b)) return;
  discard_breakpoint_locations(b);
  if (b->disposition == disp_del_at_next_stop) return;

  frame_selection_saver saver;
  bool within_scope = true;
  if (b->exp_block) {
    frame_info *frame = frame_find_by_id(b->watchpoint_frame);
    within_scope = frame != nullptr;
    if (frame) select_frame(frame);
  }
  // The old value belongs to the old expression and may differ in type from what the new one
  // yields, so it is marked invalid and taken afresh from the evaluation below.
  if (within_scope && reparse && b->exp_string) {
    const char *text = b->exp_string->c_str();
    b->exp = parse_exp_1(text, b->exp_block, true);
    b->old_value.reset();
    b->old_value_valid = false;
  }
  // This test comes before the scope test, so a watchpoint on a local is not given up merely
  // because there is no running program and hence no frame.
  if (!target_has_execution()) return;
  if (!within_scope) {
    printf_filtered(_("Watchpoint %d deleted because the program has left the block \n"
                      "in which its expression is valid.\n"),
                    b->number);
    mark_out_of_scope(b);
    return;
  }
  if (!b->exp) return;
  fetched_value fetched = fetch_watchpoint_value(*b->exp, true);
  // A null value is stored as valid too: it records that the memory was unreadable, so becoming
  // readable later counts as a change.
  if (!b->old_value_valid) {
    b->old_value = hold(fetched.val);
    b->old_value_valid = true;
  }
  if (reparse && (b->type == bp_watchpoint || b->type == bp_hardware_watchpoint)) {
    // Made a software watchpoint before counting, so that the count of hardware watchpoints does
    // not include this one. It becomes hardware again only if the target accepts the total. Read
    // and access watchpoints never get here, since comparing values in software cannot detect a
    // read.
    b->type = bp_watchpoint;
    int other = 0;
    const int used = hw_watchpoint_used_count(bp_hardware_watchpoint, &other);
    const int needed = can_use_hardware_watchpoint(fetched.chain);
    if (needed &&
        current_target.to_can_use_hw_breakpoint(bp_hardware_watchpoint, used + needed, other) > 0) {
      b->type = bp_hardware_watchpoint;
    }
  }
  for (std::size_t i = 0; i < fetched.chain.size(); ++i) {
    value *v = fetched.chain[i].get();
    // Only values in memory give ranges. Lazy ones are skipped as never read, except the newest,
    // whose range is wanted even while its contents are unreadable.
    if (v->lval != lval_memory || (i != 0 && v->lazy)) continue;
    // A struct or array passed through on the way to a member would watch far more than the
    // expression uses; it is kept only when it is itself the result.
    if (v != fetched.result && is_aggregate(v)) continue;
    symtab_and_line sal;
    sal.pc = value_address(v);
    sal.pspace = current_program_space;
    bp_location *loc = add_location_to_breakpoint(b, sal);
    loc->address = value_address(v);
    loc->requested_address = loc->address;
    loc->length = static_cast<int>(value_type(v)->length);
    loc->watch_type = watch_type_of(b);
    loc->arch = get_type_arch(value_type(v));
    // A software watchpoint's locations get a kind that is not planted as a hardware watchpoint,
    // so remove_hw_watchpoints passes over them.
    loc->kind = b->type == bp_watchpoint ? bp_loc_other : bp_loc_hardware_watchpoint;
  }
  // The condition is parsed in the expression's block, so it can name the same locals, and it is
  // attached to the first location only.
  if (b->cond_string && b->loc) {
    const char *text = b->cond_string->c_str();
    b->loc->cond = parse_exp_1(text, b->exp_block, true);
  }
}

namespace {

/// What to make for the command: a read or access watchpoint must be had in hardware, while
/// "watch" falls back to software when the target cannot watch the expression's memory.
bptype watchpoint_type(int access, const std::vector<held_value> &chain) {
  const bptype type = access == 1   ? bp_read_watchpoint
                      : access == 2 ? bp_access_watchpoint
                                    : bp_hardware_watchpoint;
  // A zero count means that hardware cannot watch the expression at all. That is an error for read
  // and access watchpoints, while a plain "watch" goes on to the software type.
  const int needed = can_use_hardware_watchpoint(chain);
  if (needed == 0 && access != 0) {
    error(_("Expression cannot be implemented with read/access watchpoint."));
  }
  int answer = 0;
  if (needed) {
    int other = 0;
    const int used = hw_watchpoint_used_count(type, &other);
    // A positive answer accepts the request, zero means the type is unsupported, and a negative
    // one means it cannot be had beside those in use. With access 0, an answer of 0 or -1 leads to
    // bp_watchpoint instead of an error.
    answer = current_target.to_can_use_hw_breakpoint(type, used + needed, other);
    if (answer == 0 && access != 0) {
      error(_("Target does not support this type of hardware watchpoint."));
    }
    if (answer < 0 && access != 0) {
      error(_("Target can only support one kind of HW watchpoint at a time."));
    }
  }
  if (access == 0 && (needed == 0 || answer <= 0)) return bp_watchpoint;
  return type;
}

/// The breakpoint at the return to the caller of the frame that the expression's block runs in:
/// once there, the watched variables are gone. Null for a frame without a caller.
breakpoint *make_scope_breakpoint(frame_info *frame) {
  const frame_id caller = frame_unwind_caller_id(frame);
  if (!frame_id_p(caller)) return nullptr;
  const CORE_ADDR resume = frame_unwind_caller_pc(frame);
  breakpoint *scope =
      create_internal_breakpoint(frame_unwind_caller_arch(frame), resume, bp_watchpoint_scope);
  scope->enable_state = bp_enabled;
  scope->disposition = disp_del;
  // The caller's frame id ties the breakpoint to this one activation. In a recursive function a
  // deeper call can return to the same address, but into a frame with a different id.
  scope->frame = caller;
  scope->loc->requested_address = resume;
  return scope;
}

}  // namespace

void watch_command_1(std::string_view arg, int access, bool) {
  // The trailing thread clause is cut before parsing, so the expression parser does not see it.
  // `text` is then a terminated copy that `cursor` and `rest` point into, so it has to live as
  // long as they do.
  const int thread = arg.empty() ? -1 : take_thread_clause(arg);
  const std::string text(arg);
  const char *cursor = text.c_str();
  // The parser reports the innermost block whose symbols it used through this global, so it is
  // cleared first. A null result afterwards means that the expression uses no locals and needs no
  // frame.
  innermost_block = nullptr;
  std::shared_ptr<expression> exp = parse_exp_1(cursor, nullptr, true);
  std::string_view rest = std::string_view(text).substr(cursor - text.c_str());
  std::string exp_string(
      trim_trailing_blanks(std::string_view(text).substr(0, cursor - text.c_str())));
  // Saved before take_clauses parses a condition, because that parse goes through the same global.
  block *exp_block = const_cast<block *>(innermost_block);

  const value_chain_mark mark = value_mark();
  fetched_value fetched = fetch_watchpoint_value(*exp, true);
  std::shared_ptr<value> old_value = hold(fetched.val);

  const watch_clauses clauses = take_clauses(rest, exp_block, thread);
  const std::optional<std::string> cond_string = clauses.condition;
  // Syntax and hardware errors are all raised before a breakpoint is created, so a refused command
  // leaves neither a watchpoint nor a scope breakpoint behind.
  if (!rest.empty()) error(_("Junk at end of command."));

  const bptype type = watchpoint_type(access, fetched.chain);
  frame_info *frame = exp_block ? block_innermost_frame(exp_block) : nullptr;
  breakpoint *scope = frame ? make_scope_breakpoint(frame) : nullptr;

  breakpoint *b = set_raw_breakpoint_without_location(nullptr, type);
  b->number = next_breakpoint_number();
  b->thread = clauses.thread;
  b->disposition = disp_keep;
  b->exp = exp;
  b->exp_block = exp_block;
  b->exp_string = exp_string;
  b->old_value = old_value;
  b->old_value_valid = true;
  b->cond_string = cond_string;
  if (frame) {
    b->watchpoint_frame = get_frame_id(frame);
    // A watchpoint on locals is bound to the thread whose stack holds the frame; one without a
    // frame may be checked in any thread.
    b->watchpoint_thread = inferior_ptid;
  } else {
    b->watchpoint_frame = null_frame_id;
    b->watchpoint_thread = null_ptid;
  }
  if (scope) {
    // Linked both ways, so that whichever of the two is marked out of scope can mark the other.
    scope->related_breakpoint = b;
    b->related_breakpoint = scope;
  }
  // The chain's references are dropped before the remaining values are freed. The old value
  // survives through its own hold.
  fetched.chain.clear();
  value_free_to_mark(mark);
  update_watchpoint(b, true);
  observer_notify_breakpoint_created(b->number);
  mention_watchpoint(b);
  update_breakpoint_locations();
}

void watch_command(std::string_view arg, bool from_tty) { watch_command_1(arg, 0, from_tty); }
void rwatch_command(std::string_view arg, bool from_tty) { watch_command_1(arg, 1, from_tty); }
void awatch_command(std::string_view arg, bool from_tty) { watch_command_1(arg, 2, from_tty); }

watch_check_result watchpoint_check(bpstat_link &link) {
  breakpoint *b = link.breakpoint_at;
  if (!watchpoint_in_thread_scope(b)) return wp_value_not_changed;
  bool within_scope = true;
  if (b->exp_block) {
    // In its function's epilogue the frame is half taken down and cannot be found by its id.
    // The epilogue of a caller that the function has returned into is no such place: there the
    // scope has ended.
    frame_info *current = get_current_frame();
    // Tested before the frame lookup, since a failed lookup in an epilogue would otherwise delete
    // the watchpoint too early.
    if (zoxarch_in_function_epilogue_p(get_frame_arch(current), get_frame_pc(current)) &&
        runs_watched_function(b, current)) {
      return wp_value_not_changed;
    }
    frame_info *frame = frame_find_by_id(b->watchpoint_frame);
    within_scope = false;
    if (!frame && still_leaving_frame(b, current)) return wp_value_not_changed;
    if (frame) {
      symbol *function = get_frame_function(frame);
      // Finding the frame is not enough: its function must still contain the expression's block.
      // The frame is then selected, so that the evaluation below reads the locals of that
      // activation and not those of the innermost one.
      if (function && contained_in(b->exp_block, function->ginfo.value.block)) {
        within_scope = true;
        select_frame(frame);
      }
    }
  }
  if (!within_scope) {
    if (ui_out_is_mi_like_p(uiout)) ui_out_field_string(uiout, "reason", "watchpoint-scope");
    ui_out_text(uiout, "\nWatchpoint ");
    ui_out_field_int(uiout, "wpnum", b->number);
    ui_out_text(uiout, " deleted because the program has left the block in\n"
                       "which its expression is valid.\n");
    mark_out_of_scope(b);
    return wp_deleted;
  }
  if (!b->exp) return wp_value_not_changed;
  const value_chain_mark mark = value_mark();
  fetched_value fetched = fetch_watchpoint_value(*b->exp, false);
  value *old_value = b->old_value.get();
  value *new_value = fetched.val;
  // Going from unreadable to readable, or back, is a change. Two unreadable values in a row are
  // equal, and only two readable ones have their contents compared.
  const bool changed = (old_value == nullptr) != (new_value == nullptr) ||
                       (old_value && new_value && !value_equal_contents(old_value, new_value));
  // Held before the chain is freed, or the new value would be gone by the time it is stored in the
  // breakpoint.
  std::shared_ptr<value> kept = hold(new_value);
  value_free_to_mark(mark);
  if (!changed) return wp_value_not_changed;
  // The previous value moves to the stop link before it is overwritten, so print_watchpoint_stop
  // can show both. The link gets an old value only when there was a change.
  link.old_val = b->old_value;
  b->old_value = kept;
  b->old_value_valid = true;
  return wp_value_changed;
}

void bpstat_check_watchpoint(bpstat_link &link) {
  breakpoint *b = link.breakpoint_at;
  // Software watchpoints are evaluated at each check. Hardware ones need a confirmed trigger, but
  // a write watchpoint is also checked when the address is unknown, because comparing values can
  // settle whether it was hit. For reads and accesses a comparison could not.
  const bool must_check = b->type == bp_watchpoint ||
                          b->watchpoint_triggered_state == watch_triggered_yes ||
                          (b->type == bp_hardware_watchpoint &&
                           b->watchpoint_triggered_state == watch_triggered_unknown);
  if (!must_check) {
    link.stop = false;
    link.print_it = print_it_noop;
    return;
  }
  watch_check_result result{};
  const std::string prefix =
      string_printf("Error evaluating expression for watchpoint %d\n", b->number);
  // An error while evaluating gives the watchpoint up and leaves `link.stop` alone, so the user
  // sees the message and the stop is not suppressed.
  if (!catch_errors([&] { result = watchpoint_check(link); }, prefix.c_str(), CATCH_MASK_ALL)) {
    printf_filtered(_("Watchpoint %d deleted.\n"), b->number);
    mark_out_of_scope(b);
    link.print_it = print_it_done;
    return;
  }
  switch (result) {
  case wp_deleted: link.print_it = print_it_done; return;
  case wp_value_changed:
    // A changed value means that the memory was written and not just read, so a read watchpoint
    // lets the program go on. watchpoint_check has already stored the new value for the next
    // comparison.
    if (b->type == bp_read_watchpoint) {
      link.stop = false;
      link.print_it = print_it_noop;
    }
    return;
  case wp_value_not_changed:
    // An unchanged value is no event for a write watchpoint. For read and access watchpoints the
    // access itself is the event, so the stop stands.
    if (b->type == bp_watchpoint || b->type == bp_hardware_watchpoint) {
      link.stop = false;
      link.print_it = print_it_noop;
    }
    return;
  }
}

void watchpoint_value_print(value *shown, ui_file *stream) {
  if (!shown) {
    fprintf_filtered(stream, "<unreadable>");
    return;
  }
  value_print(shown, stream, get_user_print_options());
}

void mention_watchpoint(breakpoint *b) {
  const char *text = "Watchpoint ";
  const char *tuple = "wpt";
  switch (b->type) {
  case bp_hardware_watchpoint: text = "Hardware watchpoint "; break;
  case bp_read_watchpoint:
    text = "Hardware read watchpoint ";
    tuple = "hw-rwpt";
    break;
  case bp_access_watchpoint:
    text = "Hardware access (read/write) watchpoint ";
    tuple = "hw-awpt";
    break;
  default: break;
  }
  // Software and hardware write watchpoints share the tuple name "wpt" and differ only in the
  // text. The closing newline is left out for MI-like output.
  ui_out_text(uiout, text);
  {
    tuple_scope scope(uiout, tuple);
    ui_out_field_int(uiout, "number", b->number);
    ui_out_text(uiout, ": ");
    ui_out_field_string(uiout, "exp", b->exp_string.value_or(""));
  }
  if (!ui_out_is_mi_like_p(uiout)) ui_out_text(uiout, "\n");
}

namespace {

void print_value_field(std::string_view name, value *shown) {
  // The value is first printed into memory, so that it reaches the output as one named field,
  // including "<unreadable>" for a null value.
  mem_file stream;
  watchpoint_value_print(shown, &stream);
  ui_out_field_stream(uiout, name, stream);
}

/// The value before the change, and the words that lead to the value after it.
void print_old_value(const bpstat_link &link) {
  ui_out_text(uiout, "\nOld value = ");
  print_value_field("old", link.old_val.get());
  ui_out_text(uiout, "\nNew value = ");
}

}  // namespace

print_stop_action print_watchpoint_stop(const bpstat_link &link) {
  breakpoint *b = link.breakpoint_at;
  const bool mi = ui_out_is_mi_like_p(uiout);
  // A value that changed shows what it was; one that was only read shows what it is. Either way
  // the values are one "value" tuple.
  switch (b->type) {
  case bp_watchpoint:
  case bp_hardware_watchpoint: {
    annotate_watchpoint(b->number);
    if (mi) ui_out_field_string(uiout, "reason", "watchpoint-trigger");
    mention_watchpoint(b);
    tuple_scope scope(uiout, "value");
    print_old_value(link);
    print_value_field("new", b->old_value.get());
    break;
  }
  case bp_read_watchpoint: {
    if (mi) ui_out_field_string(uiout, "reason", "read-watchpoint-trigger");
    mention_watchpoint(b);
    tuple_scope scope(uiout, "value");
    ui_out_text(uiout, "\nValue = ");
    print_value_field("value", b->old_value.get());
    break;
  }
  case bp_access_watchpoint: {
    // No old value means that watchpoint_check saw no change, or that the memory was unreadable
    // before. Just the current value is shown then.
    if (link.old_val) {
      annotate_watchpoint(b->number);
      if (mi) ui_out_field_string(uiout, "reason", "access-watchpoint-trigger");
      mention_watchpoint(b);
    } else {
      mention_watchpoint(b);
      if (mi) ui_out_field_string(uiout, "reason", "access-watchpoint-trigger");
    }
    tuple_scope scope(uiout, "value");
    if (link.old_val) {
      print_old_value(link);
    } else {
      ui_out_text(uiout, "\nValue = ");
    }
    print_value_field("new", b->old_value.get());
    break;
  }
  default: return PRINT_UNKNOWN;
  }
  ui_out_text(uiout, "\n");
  return PRINT_UNKNOWN;
}

int watchpoints_triggered() {
  const int stopped = target_stopped_by_watchpoint();
  auto mark_all = [](watchpoint_triggered state) {
    for (breakpoint *b = breakpoint_chain; b; b = b->next) {
      if (is_hardware_watchpoint(b)) b->watchpoint_triggered_state = state;
    }
  };
  // Hardware watchpoints end up in one of three states: "no" for all when no watchpoint stopped
  // the target, "unknown" for all when the target cannot give the address, or "yes" and "no" by
  // comparing that address with each location. bpstat_check_watchpoint relies on these, so this
  // has to run before it at a stop.
  if (!stopped) {
    mark_all(watch_triggered_no);
    return 0;
  }
  CORE_ADDR data_address = 0;
  if (!current_target.to_stopped_data_address(&current_target, &data_address)) {
    mark_all(watch_triggered_unknown);
    return stopped;
  }
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (!is_hardware_watchpoint(b)) continue;
    b->watchpoint_triggered_state = watch_triggered_no;
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (current_target.to_watchpoint_addr_within_range(&current_target, data_address,
                                                         loc->address, loc->length)) {
        b->watchpoint_triggered_state = watch_triggered_yes;
        break;
      }
    }
  }
  return 1;
}

int hardware_watchpoint_inserted_in_range(address_space *aspace, CORE_ADDR address,
                                          ULONGEST length) {
  for (const breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (!breakpoint_enabled(b)) continue;
    if (b->type != bp_hardware_watchpoint && b->type != bp_access_watchpoint) continue;
    for (const bp_location *loc = b->loc; loc; loc = loc->next) {
      if (!loc->inserted || !loc->pspace || loc->pspace->aspace != aspace) continue;
      // The overlap of two half-open ranges. A location at 0x1000 of length 4 and a query at
      // 0x1002 of length 8 give 0x1002 to 0x1004, which is a hit. A query at 0x1004 gives start
      // equal to end, which is none.
      const CORE_ADDR start = std::max<CORE_ADDR>(loc->address, address);
      const CORE_ADDR end = std::min<CORE_ADDR>(loc->address + loc->length, address + length);
      if (start < end) return 1;
    }
  }
  return 0;
}

int remove_hw_watchpoints() {
  int result = 0;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->inserted && loc->kind == bp_loc_hardware_watchpoint) {
        // The results are or-ed together, so one failed removal does not keep the others from
        // being tried, yet still shows in the answer.
        result |= target_remove_watchpoint(loc->address, loc->length, loc->watch_type);
        loc->inserted = false;
      }
    }
  }
  return result;
}

void disable_watchpoints_before_interactive_call_start() {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (is_watchpoint(b) && b->enable_state == bp_enabled) {
      // A state of its own, distinct from a user's disabling, so that
      // enable_watchpoints_after_interactive_call_stop wakes just the watchpoints put to sleep
      // here.
      b->enable_state = bp_call_disabled;
      update_breakpoint_locations_quietly();
    }
  }
}

void enable_watchpoints_after_interactive_call_stop() {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (is_watchpoint(b) && b->enable_state == bp_call_disabled) {
      b->enable_state = bp_enabled;
      update_breakpoint_locations();
    }
  }
}

namespace {

void invalidate_bp_value_on_memory_change(CORE_ADDR address, std::span<const zox_byte> bytes) {
  const ULONGEST length = bytes.size();
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->type != bp_hardware_watchpoint || b->enable_state != bp_enabled) continue;
    if (!b->old_value_valid || !b->old_value) continue;
    for (const bp_location *loc = b->loc; loc; loc = loc->next) {
      // The written range and the location overlap as half-open ranges: a write starting at 0x1004
      // does not touch a 4-byte location at 0x1000. On overlap the stored value is dropped, so
      // update_watchpoint takes a fresh one and a write announced by this observer is not compared
      // with the stale value.
      if (loc->kind == bp_loc_hardware_watchpoint && loc->address + loc->length > address &&
          address + length > loc->address) {
        b->old_value.reset();
        b->old_value_valid = false;
        break;
      }
    }
  }
}

}  // namespace

void initialize_watchpoints() {
  // Without this observer, stored values would go stale when memory changes are announced.
  observer_attach_memory_changed(invalidate_bp_value_on_memory_change);
  cmd_element *watch =
      add_com("watch", class_breakpoints, watch_command,
              _("Set a watchpoint for an expression.\n"
                "A watchpoint stops execution of your program whenever the value of\n"
                "an expression changes."));
  cmd_element *rwatch =
      add_com("rwatch", class_breakpoints, rwatch_command,
              _("Set a read watchpoint for an expression.\n"
                "A watchpoint stops execution of your program whenever the value of\n"
                "an expression is read."));
  cmd_element *awatch =
      add_com("awatch", class_breakpoints, awatch_command,
              _("Set a watchpoint for an expression.\n"
                "A watchpoint stops execution of your program whenever the value of\n"
                "an expression is either read or written."));
  for (cmd_element *command : {watch, rwatch, awatch}) command->completer = expression_completer;
  add_info("watchpoints", breakpoints_info, _("Synonym for ``info breakpoints''."));
}
