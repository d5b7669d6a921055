// Ada exception and assertion catchpoints: choosing the run time's routines, the condition that
// selects one exception, and the three kinds' printing.

#include "zox/lang/ada/catchpoints.h"

#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/symtab/block.h"
#include "zox/symtab/name_pattern.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/printing.h"

namespace {

/// The routines of one generation of the run time.
struct exception_support_info {
  const char *raise_routine;      ///< Called when an exception is raised.
  const char *unhandled_routine;  ///< Called when an exception is not handled.
  const char *assert_routine;     ///< Called when an assertion fails.
  /// Where the unhandled exception's name is, 0 when it cannot be found.
  CORE_ADDR (*unhandled_name_locator)();
};

// Declared ahead because the two tables below store their addresses, while the definitions need
// helpers that come later.
CORE_ADDR ada_unhandled_exception_name_addr();
CORE_ADDR ada_unhandled_exception_name_addr_from_raise();

constexpr exception_support_info default_exception_support_info = {
    .raise_routine = "__brult_debug_raise_exception",
    .unhandled_routine = "__brult_unhandled_exception",
    .assert_routine = "__brult_debug_raise_assert_failure",
    .unhandled_name_locator = ada_unhandled_exception_name_addr,
};

/// The older run time, which has no routine of its own for the debugger to break on.
constexpr exception_support_info exception_support_info_fallback = {
    .raise_routine = "__brult_raise_nodefer_with_msg",
    .unhandled_routine = "__brult_unhandled_exception",
    .assert_routine = "system__assertions__raise_assert_failure",
    .unhandled_name_locator = ada_unhandled_exception_name_addr_from_raise,
};

/// The generation in force; null until the first catchpoint is made.
const exception_support_info *exception_info = nullptr;

/// The exceptions of package Standard, which the program's own may hide.
constexpr const char *standard_exc[] = {"constraint_error", "program_error", "storage_error",
                                        "tasking_error"};

/// Source files of the run time ("a-except.adb", "s-assert.ads").
constexpr const char *known_runtime_file_name_patterns[] = {"^[agis]-.*\\.ad[bs]$"};
/// Clean-up functions that the compiler makes.
constexpr const char *known_auxiliary_function_name_patterns[] = {"___clean[.$a-zA-Z0-9_]*$"};

/// The frames that the older run time puts between its raise routine and the unhandled
/// exception's report.
constexpr int frames_below_raise = 3;
/// The longest exception name read, its terminating NUL included.
constexpr int exception_name_size = 256;

// Looks the name up with no block as its starting point. Functions and variables share VAR_DOMAIN,
// so a hit does not prove that the symbol is a function; `ada_exception_sal` checks that
// separately.
bool routine_exists(const char *name) {
  return standard_lookup(name, nullptr, VAR_DOMAIN) != nullptr;
}

// Returns with `exception_info` set or throws, so code that runs after it may dereference the
// pointer. A failed attempt leaves the pointer null and the next catchpoint probes again, which
// lets a command that failed before the program was started succeed later.
void ada_exception_support_info_sniffer() {
  if (exception_info) return;
  // The raise routine alone stands for its whole generation. The newer one is tried first, so it
  // wins when a program has both names.
  if (routine_exists(default_exception_support_info.raise_routine)) {
    exception_info = &default_exception_support_info;
    return;
  }
  if (routine_exists(exception_support_info_fallback.raise_routine)) {
    exception_info = &exception_support_info_fallback;
    return;
  }
  // Neither generation was found, and the order of the tests picks the most telling message: first
  // a main program that is not Ada, then a program that is not running yet, whose run time may sit
  // in a shared library still to be loaded, and last a run time that does not have these routines.
  if (ada_update_initial_language(language_unknown, nullptr) != language_ada) {
    error(_("Unable to insert catchpoint.  Is this an Ada main program?"));
  }
  if (current_inferior()->pid == 0) {
    error(_("Unable to insert catchpoint. Try to start the program first."));
  }
  error(_("Cannot insert catchpoints in this configuration."));
}

// Dereferences `exception_info`, so the sniffer must have succeeded first.
const char *routine_of(ada_catchpoint_kind kind) {
  switch (kind) {
  case ada_catch_exception: return exception_info->raise_routine;
  case ada_catch_unhandled: return exception_info->unhandled_routine;
  case ada_catch_assert: return exception_info->assert_routine;
  }
  // Reached when the value is none of the three enumerators, which a cast from int could produce.
  internal_error(__FILE__, __LINE__, _("unexpected catchpoint kind (%d)"), static_cast<int>(kind));
}

// The table returned also serves as the catchpoint's identity, since `ada_exception_catchpoint_p`
// compares addresses. It has to agree with the routine that `routine_of` gives for the same kind.
const breakpoint_ops *ops_of(ada_catchpoint_kind kind) {
  switch (kind) {
  case ada_catch_exception: return &catch_exception_breakpoint_ops;
  case ada_catch_unhandled: return &catch_exception_unhandled_breakpoint_ops;
  case ada_catch_assert: return &catch_assert_breakpoint_ops;
  }
  internal_error(__FILE__, __LINE__, _("unexpected catchpoint kind (%d)"), static_cast<int>(kind));
}

/// The comparison of the routine's parameter with the exception's data. A name of package
/// Standard is spelled out, so that an exception of the program of the same name is not taken.
std::string exception_condition(const std::string &name) {
  // For example, "constraint_error" gives "long_integer (e) = long_integer
  // (&standard.constraint_error)", while "my_error" gives "long_integer (e) = long_integer
  // (&my_error)". Both sides are converted to integers so that addresses are compared, whatever
  // the types of the parameter and the exception object.
  for (const char *standard : standard_exc) {
    if (name == standard) return "long_integer (e) = long_integer (&standard." + name + ")";
  }
  return "long_integer (e) = long_integer (&" + name + ")";
}

// Builds all that the breakpoint needs: the start of the routine, the condition in text and parsed
// form, the exception's name and the printing table. An absent name means no condition, so each
// call of the routine stops the program.
ada_exception_location ada_exception_sal(ada_catchpoint_kind kind,
                                         std::optional<std::string> exception_name) {
  // Must come first, because `routine_of` reads the generation chosen here.
  ada_exception_support_info_sniffer();
  const char *routine = routine_of(kind);
  // The sniffer looked for the raise routine alone, so the unhandled or assertion routine can
  // still be absent and is checked on its own.
  symbol *sym = standard_lookup(routine, nullptr, VAR_DOMAIN);
  if (!sym) error(_("Unable to break on '%s' in this configuration."), routine);
  // LOC_BLOCK is the class of a symbol that names a function. The start address and the block used
  // below have no meaning for another class.
  if (sym->aclass != LOC_BLOCK) {
    error(_("Symbol \"%s\" is not a function (class = %d)"), symbol_linkage_name(sym->ginfo),
          static_cast<int>(sym->aclass));
  }
  ada_exception_location where;
  where.sal = find_function_start_sal(sym, true);
  where.location_string = routine;
  if (exception_name) {
    where.condition_string = exception_condition(*exception_name);
    // The condition is Ada whatever the language in force.
    scoped_language ada(language_ada);
    // The cursor points into the string already stored in `where`, so that text must be in place
    // before parsing. The block is the routine's own, which is what makes `e` in the condition
    // resolve to the routine's parameter.
    const char *cursor = where.condition_string->c_str();
    where.condition = parse_exp_1(cursor, block_for_pc(symbol_block_start(sym)), false);
  }
  where.exception_name = std::move(exception_name);
  where.ops = ops_of(kind);
  return where;
}

/// The address of a "full_name" component in the selected frame, evaluated as Ada.
CORE_ADDR full_name_address(std::string_view expression) {
  // The user may have set another language, under which the expression could be read differently.
  // The override ends with this scope, also when the evaluation throws.
  scoped_language ada(language_ada);
  return parse_and_eval_address(expression);
}

// Works while the selected frame is the stopped routine's, since `e` is looked up there.
CORE_ADDR ada_unhandled_exception_name_addr() { return full_name_address("e.full_name"); }

// In the older run time the exception is a parameter named `id` of the raise routine, further out
// on the stack, so that frame has to be found and selected before the expression is evaluated. The
// selection is left changed; `print_it_exception` replaces it afterwards.
CORE_ADDR ada_unhandled_exception_name_addr_from_raise() {
  frame_info *frame = get_current_frame();
  // Frames 0, 1 and 2 are passed over and the search starts at frame 3. On a shorter stack `frame`
  // becomes null, the search loop does not run and the result is 0.
  for (int skipped = 0; frame && skipped < frames_below_raise; ++skipped) {
    frame = get_prev_frame(frame);
  }
  for (; frame; frame = get_prev_frame(frame)) {
    if (find_frame_funname(frame).name == exception_info->raise_routine) {
      select_frame(frame);
      return full_name_address("id.full_name");
    }
  }
  return 0;
}

// May throw when the expression cannot be evaluated; `ada_exception_name_addr` is the wrapper that
// turns this into 0. A failed assertion has no name to look for, so it yields 0 without touching
// the frames.
CORE_ADDR ada_exception_name_addr_1(ada_catchpoint_kind kind) {
  switch (kind) {
  case ada_catch_exception: return full_name_address("e.full_name");
  case ada_catch_unhandled: return exception_info->unhandled_name_locator();
  case ada_catch_assert: return 0;
  }
  internal_error(__FILE__, __LINE__, _("unexpected catchpoint kind (%d)"), static_cast<int>(kind));
}

// An unanchored pattern can match anywhere in the name, so each table entry carries the anchors it
// needs.
bool matches_any(std::span<const char *const> patterns, const char *name) {
  for (const char *pattern : patterns) {
    if (name_pattern(pattern).matches(name)) return true;
  }
  return false;
}

// Decides which frames `ada_find_printable_frame` passes over. The tests lean towards "support": a
// frame with no symbol table, no full source name or no function name counts as support code, as
// there would be little to show the user.
bool is_known_support_routine(frame_info *frame) {
  const symtab_and_line sal = find_frame_sal(frame);
  if (!sal.symtab || !symtab_to_fullname(sal.symtab)) return true;
  // "a-except.adb" matches and is skipped, while "main.adb" does not, because its second character
  // is not a hyphen.
  if (matches_any(known_runtime_file_name_patterns, sal.symtab->filename)) return true;
  if (sal.symtab->objfile &&
      matches_any(known_runtime_file_name_patterns, sal.symtab->objfile->name.c_str())) {
    return true;
  }
  const std::string function = find_frame_funname(frame).name;
  if (function.empty()) return true;
  return matches_any(known_auxiliary_function_name_patterns, function.c_str());
}

/// The name of the exception behind the stop, or nothing.
std::optional<std::string> exception_name_at_stop(ada_catchpoint_kind kind) {
  // Failure is absorbed at both stages: this call reports an address that cannot be evaluated and
  // returns 0, and the handler below covers an address whose memory cannot be read.
  const CORE_ADDR address = ada_exception_name_addr(kind);
  if (address == 0) return std::nullopt;
  // The name ends at its NUL: a name near the end of readable memory is not an error.  A name
  // that cannot be read at all leaves the stop nameless rather than unreported.
  try {
    return read_memory_string(address, exception_name_size);
  } catch (const zox_error &e) {
    warning(_("failed to get exception name: %s"), e.what());
    return std::nullopt;
  }
}

// Prints the heading of a stop and leaves the user in the first frame outside the run time.
print_stop_action print_it_exception(ada_catchpoint_kind kind, breakpoint *b) {
  // The name has to be fetched before the printable frame is selected: its expressions refer to
  // parameters of run time routines, which are out of reach once a frame of the program is
  // selected.
  const std::optional<std::string> name = exception_name_at_stop(kind);
  // Starts from the innermost frame rather than the selected one, since looking up the name may
  // have moved the selection outwards.
  ada_find_printable_frame(get_current_frame());
  annotate_catchpoint(b->number);
  switch (kind) {
  case ada_catch_exception:
    if (name) {
      printf_filtered(_("\nCatchpoint %d, %s at "), b->number, name->c_str());
    } else {
      printf_filtered(_("\nCatchpoint %d, exception at "), b->number);
    }
    break;
  case ada_catch_unhandled:
    if (name) {
      printf_filtered(_("\nCatchpoint %d, unhandled %s at "), b->number, name->c_str());
    } else {
      printf_filtered(_("\nCatchpoint %d, unhandled exception at "), b->number);
    }
    break;
  case ada_catch_assert:
    printf_filtered(_("\nCatchpoint %d, failed assertion at "), b->number);
    break;
  default: internal_error(__FILE__, __LINE__, _("unexpected catchpoint type"));
  }
  // Each message ends in "at " without a newline, and this result asks for the source position
  // that completes the line.
  return PRINT_SRC_AND_LOC;
}

void print_one_exception(ada_catchpoint_kind kind, breakpoint *b, bp_location **last_loc) {
  // The address column depends on a user setting, but the next column is annotated as field 5
  // either way, so the numbering does not shift when the address is hidden.
  if (get_user_print_options().address_print) {
    annotate_field(4);
    if (b->loc) {
      ui_out_field_core_addr(uiout, "addr", b->loc->arch, b->loc->address);
    } else {
      ui_out_field_string(uiout, "addr", "<PENDING>");
    }
  }
  annotate_field(5);
  // A catchpoint without a location leaves the caller's value as it was.
  if (b->loc) *last_loc = b->loc;
  switch (kind) {
  case ada_catch_exception:
    if (b->exp_string) {
      ui_out_field_fmt(uiout, "what", _("`%s' Ada exception"), b->exp_string->c_str());
    } else {
      ui_out_field_string(uiout, "what", _("all Ada exceptions"));
    }
    break;
  case ada_catch_unhandled:
    ui_out_field_string(uiout, "what", _("unhandled Ada exceptions"));
    break;
  case ada_catch_assert: ui_out_field_string(uiout, "what", _("failed Ada assertions")); break;
  default: internal_error(__FILE__, __LINE__, _("unexpected catchpoint type"));
  }
}

// Announces a catchpoint in the same words as the listing, and prints no newline.
void print_mention_exception(ada_catchpoint_kind kind, breakpoint *b) {
  switch (kind) {
  case ada_catch_exception:
    if (b->exp_string) {
      printf_filtered(_("Catchpoint %d: `%s' Ada exception"), b->number, b->exp_string->c_str());
    } else {
      printf_filtered(_("Catchpoint %d: all Ada exceptions"), b->number);
    }
    break;
  case ada_catch_unhandled:
    printf_filtered(_("Catchpoint %d: unhandled Ada exceptions"), b->number);
    break;
  case ada_catch_assert:
    printf_filtered(_("Catchpoint %d: failed Ada assertions"), b->number);
    break;
  default: internal_error(__FILE__, __LINE__, _("unexpected catchpoint type"));
  }
}

// The printing table's callbacks receive no kind, so each of these small functions fixes one kind
// and forwards to the shared printer.
print_stop_action print_it_catch_exception(breakpoint *b) {
  return print_it_exception(ada_catch_exception, b);
}
print_stop_action print_it_catch_exception_unhandled(breakpoint *b) {
  return print_it_exception(ada_catch_unhandled, b);
}
print_stop_action print_it_catch_assert(breakpoint *b) {
  return print_it_exception(ada_catch_assert, b);
}
void print_one_catch_exception(breakpoint *b, bp_location **last_loc) {
  print_one_exception(ada_catch_exception, b, last_loc);
}
void print_one_catch_exception_unhandled(breakpoint *b, bp_location **last_loc) {
  print_one_exception(ada_catch_unhandled, b, last_loc);
}
void print_one_catch_assert(breakpoint *b, bp_location **last_loc) {
  print_one_exception(ada_catch_assert, b, last_loc);
}
void print_mention_catch_exception(breakpoint *b) {
  print_mention_exception(ada_catch_exception, b);
}
void print_mention_catch_exception_unhandled(breakpoint *b) {
  print_mention_exception(ada_catch_unhandled, b);
}
void print_mention_catch_assert(breakpoint *b) { print_mention_exception(ada_catch_assert, b); }

}  // namespace

// Lives outside the unnamed namespace because the header declares it. Code that recognises an Ada
// catchpoint compares against this object's address, so a copy of the table would not be
// recognised.
const breakpoint_ops catch_exception_breakpoint_ops = {
    .print_it = print_it_catch_exception,
    .print_one = print_one_catch_exception,
    .print_mention = print_mention_catch_exception,
};
const breakpoint_ops catch_exception_unhandled_breakpoint_ops = {
    .print_it = print_it_catch_exception_unhandled,
    .print_one = print_one_catch_exception_unhandled,
    .print_mention = print_mention_catch_exception_unhandled,
};
const breakpoint_ops catch_assert_breakpoint_ops = {
    .print_it = print_it_catch_assert,
    .print_one = print_one_catch_assert,
    .print_mention = print_mention_catch_assert,
};

// No argument catches all exceptions, "unhandled" selects the unhandled kind, and another single
// word such as "constraint_error" is an exception's name. A second word is an error, since
// `consume_word` leaves it behind in `args`.
ada_exception_location ada_decode_exception_location(std::string_view args) {
  const std::string_view word = consume_word(args);
  if (!args.empty()) error(_("Junk at end of expression"));
  if (word.empty()) return ada_exception_sal(ada_catch_exception, std::nullopt);
  if (word == "unhandled") return ada_exception_sal(ada_catch_unhandled, std::nullopt);
  // The word is a view into the caller's text, so it is copied into a string that the result can
  // own.
  return ada_exception_sal(ada_catch_exception, std::string(word));
}

// Blanks after the command are accepted; other text is refused.
ada_exception_location ada_decode_assert_location(std::string_view args) {
  if (!trim_left(args).empty()) error(_("Junk at end of arguments."));
  return ada_exception_sal(ada_catch_assert, std::nullopt);
}

// Tests the identity of the printing table, not the breakpoint's address or condition.
bool ada_exception_catchpoint_p(const breakpoint *b) {
  return b->ops == &catch_exception_breakpoint_ops ||
         b->ops == &catch_exception_unhandled_breakpoint_ops ||
         b->ops == &catch_assert_breakpoint_ops;
}

// Turns a failed evaluation into a warning and 0, so that a missing name does not prevent the stop
// itself from being reported.
CORE_ADDR ada_exception_name_addr(ada_catchpoint_kind kind) {
  CORE_ADDR address = 0;
  try {
    address = ada_exception_name_addr_1(kind);
  } catch (const zox_error &e) {
    warning(_("failed to get exception name: %s"), e.what());
    return 0;
  }
  return address;
}

// Selecting a frame is the only effect, and there is no result to tell the caller whether one was
// found. A null `frame` does nothing.
void ada_find_printable_frame(frame_info *frame) {
  for (; frame; frame = get_prev_frame(frame)) {
    if (!is_known_support_routine(frame)) {
      select_frame(frame);
      return;
    }
  }
}

// The rest of the debugger reaches these functions through the `ada_breakpoints` hooks.
void initialize_ada_catchpoints() {
  ada_breakpoints.decode_exception_location = ada_decode_exception_location;
  ada_breakpoints.decode_assert_location = ada_decode_assert_location;
  ada_breakpoints.exception_catchpoint_p = ada_exception_catchpoint_p;
  // Another executable may bring the other generation of the run time, so the next catchpoint must
  // probe afresh.
  observer_attach_executable_changed([] { exception_info = nullptr; });
}
