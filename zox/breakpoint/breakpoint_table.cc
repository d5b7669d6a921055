// The breakpoint table of "info breakpoints" and "maintenance info breakpoints".

#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/catchpoint.h"
#include "zox/cli/script.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/function_of_pc.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/run/progspace.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"

namespace {

// Counts of zero are left out. The annotation fields go on from print_breakpoint_details, which
// ends at 9: pass count 10, step count 11, and 12 once for the whole list of actions.
void print_tracepoint_details(const breakpoint *b) {
  if (b->pass_count) {
    annotate_field(10);
    ui_out_text(uiout, "\tpass count ");
    ui_out_field_int(uiout, "pass", b->pass_count);
    ui_out_text(uiout, " \n");
  }
  if (b->step_count) {
    annotate_field(11);
    ui_out_text(uiout, "\tstep count ");
    ui_out_field_int(uiout, "step", static_cast<int>(b->step_count));
    ui_out_text(uiout, " \n");
  }
  if (!b->actions.empty()) annotate_field(12);
  for (const std::string &line : b->actions) {
    ui_out_text(uiout, "      A\t");
    ui_out_text(uiout, line.c_str());
    ui_out_text(uiout, "\n");
  }
}

/// What a row of the table needs to know of the table.
struct table_shape {
  bool wide = false;       ///< Some address has more than 32 bits.
  bool addresses = false;  ///< The Address column is shown.
  // The 19 and 11 are the Address widths that breakpoint_1 gives its header, 18 and 10, plus one.
  // A wrapped line is thus indented 46 with wide addresses, 38 with narrow ones and 27 without the
  // column. Change the widths in both places together.
  int wrap_indent() const { return 27 + (addresses ? (wide ? 19 : 11) : 0); }
  /// Widens the Address column if one of the breakpoint's addresses needs it.
  void fit(const breakpoint *b) {
    // Each location counts, since they may differ in architecture. The flag is set but not cleared
    // here, so calling fit for one breakpoint after another leaves the width that the widest of
    // them needs.
    for (const bp_location *loc = b->loc; loc; loc = loc->next) {
      if (core.address_bits(loc->arch) > 32) wide = true;
    }
  }
};

/// " inf 1, 2" after a location, naming the inferiors that run its program space.
void print_inferiors_of(const bp_location *loc) {
  bool first = true;
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (inf->pspace != loc->pspace) continue;
    ui_out_text(uiout, first ? " inf " : ", ");
    ui_out_text(uiout, plongest(inf->num));
    first = false;
  }
}

/// The function that holds the location, as "print demangle" says to name it; null when none
/// is known.
const char *function_print_name(const bp_location *loc) {
  // Full symbols are tried first, then the minimal symbols, and last the name stored with the
  // location. That last result points into the location's own string, so it must not outlive the
  // location.
  if (symbol *function = find_pc_sect_function(loc->address, loc->section))
    return symbol_print_name(function);
  if (minimal_symbol *msymbol = lookup_minimal_symbol_by_pc_section(loc->address, loc->section))
    return symbol_print_name(msymbol->ginfo);
  return loc->function_name ? loc->function_name->c_str() : nullptr;
}

void print_source_position(breakpoint *b, bp_location *loc, const table_shape &shape) {
  // The location may belong to another program space than the current one, so its own is made
  // current for the lookups below. The guard puts the old one back on each way out, exceptions
  // included.
  program_space *const saved = current_program_space;
  scope_exit restore([saved] { set_current_program_space(saved); });
  if (loc->pspace) set_current_program_space(loc->pspace);
  // A location without a stored function name gets no "in" part, even if a symbol could be found
  // for its address. A full position reads like "in main at a.c:12".
  const char *function = loc->function_name ? function_print_name(loc) : nullptr;
  if (function) {
    ui_out_text(uiout, "in ");
    ui_out_field_string(uiout, "func", function);
    ui_out_wrap_hint(uiout, n_spaces(shape.wrap_indent()));
    ui_out_text(uiout, " at ");
  }
  ui_out_field_string(uiout, "file", *b->source_file);
  ui_out_text(uiout, ":");
  if (ui_out_is_mi_like_p(uiout)) {
    const symtab_and_line sal = find_pc_line(loc->address, false);
    if (const char *fullname = sal.symtab ? symtab_to_fullname(sal.symtab) : nullptr)
      ui_out_field_string(uiout, "fullname", fullname);
  }
  ui_out_field_int(uiout, "line", b->line_number);
}

/// The Num, Type, Disp and Enb columns; the row of one location of several shows only whether
/// that location is enabled.
void print_state_columns(const breakpoint *b, const bp_location *loc, int loc_number) {
  // Locations are numbered from 1, so 0 stands for the breakpoint's own row: it prints "3" where
  // the second location prints "3.2".
  const bool location_row = loc_number > 0;
  annotate_field(0);
  if (location_row) {
    ui_out_field_fmt(uiout, "number", "%d.%d", b->number, loc_number);
  } else {
    ui_out_field_int(uiout, "number", b->number);
  }
  annotate_field(1);
  if (location_row) {
    ui_out_field_skip(uiout, "type");
  } else {
    ui_out_field_string(uiout, "type", bptype_string(b->type));
  }
  annotate_field(2);
  if (location_row) {
    ui_out_field_skip(uiout, "disp");
  } else {
    ui_out_field_string(uiout, "disp", bpdisp_text(b->disposition));
  }
  annotate_field(3);
  if (location_row) {
    ui_out_field_string(uiout, "enabled", loc->enabled ? "y" : "n");
  } else {
    // The state's numeric value picks the letter: 1 and 4 show y, while 0, 2 and 3 show n. Whoever
    // adds or reorders states must change this string too; an index of 5 would already hit its
    // closing null character.
    ui_out_field_fmt(uiout, "enabled", "%c", "nynny"[b->enable_state]);
  }
}

/// The Address and What columns of a place in code; the header row of several places names none.
void print_code_place(breakpoint *b, bp_location *loc, bool header, const table_shape &shape,
                      bp_location **last_loc) {
  if (shape.addresses) {
    annotate_field(4);
    // A header row may have a location too, but stands for several, so it is tested first. Null is
    // tested before shlib_disabled is read. The What column repeats that test, so a pending row
    // shows the location string there instead of a source position.
    if (header) {
      ui_out_field_string(uiout, "addr", "<MULTIPLE>");
    } else if (!loc || loc->shlib_disabled) {
      ui_out_field_string(uiout, "addr", "<PENDING>");
    } else {
      ui_out_field_core_addr(uiout, "addr", loc->arch, loc->address);
    }
  }
  annotate_field(5);
  if (!header) {
    if (!loc || loc->shlib_disabled) {
      ui_out_field_string(uiout, "pending", b->location_string.value_or(""));
    } else if (b->source_file) {
      print_source_position(b, loc, shape);
    } else {
      // Named as the function of a source position is: by the "print demangle" setting.
      mem_file symbolic;
      print_address_symbolic(loc->arch, loc->address, &symbolic, demangle, "");
      ui_out_field_stream(uiout, "at", symbolic);
    }
  }
  // Records the breakpoint's first location, even in the row of a later one. breakpoint_1 reads it
  // after the table, so the last breakpoint to set it wins.
  if (b->loc) *last_loc = b->loc;
}

/// The lines under a breakpoint's row: where and when it stops, its hits, its ignore count and
/// its commands.
void print_breakpoint_details(const breakpoint *b) {
  if (frame_id_p(b->frame)) {
    annotate_field(6);
    ui_out_text(uiout, "\tstop only in stack frame at ");
    ui_out_field_core_addr(uiout, "frame", b->arch, b->frame.stack_addr.value_or(0));
    ui_out_text(uiout, "\n");
  }
  if (b->cond_string && !ada_breakpoints.exception_catchpoint_p(b)) {
    annotate_field(7);
    ui_out_text(uiout, is_tracepoint(b) ? "\ttrace only if " : "\tstop only if ");
    ui_out_field_string(uiout, "cond", *b->cond_string);
    ui_out_text(uiout, "\n");
  }
  if (b->thread != -1) {
    ui_out_text(uiout, "\tstop only in thread ");
    ui_out_field_int(uiout, "thread", b->thread);
    ui_out_text(uiout, "\n");
  }
  if (b->hit_count) {
    ui_out_text(uiout, b->type == bp_catchpoint ? "\tcatchpoint" : "\tbreakpoint");
    ui_out_text(uiout, " already hit ");
    ui_out_field_int(uiout, "times", b->hit_count);
    ui_out_text(uiout, b->hit_count == 1 ? " time\n" : " times\n");
  } else if (ui_out_is_mi_like_p(uiout)) {
    // MI-like output gets the field even at zero, where plain output stays silent.
    ui_out_field_int(uiout, "times", 0);
  }
  if (b->ignore_count) {
    annotate_field(8);
    ui_out_text(uiout, "\tignore next ");
    ui_out_field_int(uiout, "ignore", b->ignore_count);
    ui_out_text(uiout, " hits\n");
  }
  if (b->commands && !b->commands->empty()) {
    annotate_field(9);
    list_scope script(uiout, "script");
    print_command_lines(uiout, *b->commands, 4);
  }
  if (is_tracepoint(b)) print_tracepoint_details(b);
}

void print_one_row(breakpoint *b, bp_location *loc, int loc_number, bool header,
                   const table_shape &shape, bp_location **last_loc, bool all) {
  annotate_record();
  tuple_scope row(uiout, "bkpt");
  const bool location_row = loc_number > 0;
  print_state_columns(b, loc, loc_number);
  ui_out_spaces(uiout, 2);
  ui_out_wrap_hint(uiout, n_spaces(shape.wrap_indent()));
  // The kind's own print_one fills Address and What in the breakpoint's row. print_one_breakpoint
  // returns right after that row for such kinds, so further locations would go unseen; the
  // assertion rules them out.
  if (b->ops && b->ops->print_one && !location_row) {
    // A kind that prints its own columns has one place at most.
    zox_assert(b->loc == nullptr || b->loc->next == nullptr);
    b->ops->print_one(b, last_loc);
  } else if (b->type == bp_none) {
    internal_error(__FILE__, __LINE__, _("print_one_breakpoint: bp_none encountered\n"));
  } else if (is_watchpoint(b)) {
    // The cell is skipped rather than dropped when the column exists, so that What stays in line.
    if (shape.addresses) ui_out_field_skip(uiout, "addr");
    annotate_field(5);
    ui_out_field_string(uiout, "what", b->exp_string.value_or(""));
  } else if (b->type != bp_catchpoint) {
    print_code_place(b, loc, header, shape, last_loc);
  }
  // With one program space and one inferior the suffix would say nothing new, so it is then
  // printed just for the maintenance listing. A header row leaves it to the rows of its locations.
  if (loc && !header && b->type != bp_catchpoint &&
      (all || number_of_program_spaces() > 1 || number_of_inferiors() > 1)) {
    print_inferiors_of(loc);
  }
  if (location_row) {
    ui_out_text(uiout, "\n");
    return;
  }
  if (b->thread != -1) {
    ui_out_text(uiout, " thread ");
    ui_out_field_int(uiout, "thread", b->thread);
  } else if (b->task != 0) {
    ui_out_text(uiout, " task ");
    ui_out_field_int(uiout, "task", b->task);
  }
  ui_out_text(uiout, "\n");
  print_breakpoint_details(b);
  if (ui_out_is_mi_like_p(uiout)) {
    ui_out_field_string(uiout, "original-location",
                        b->location_string.value_or(b->exp_string.value_or("")));
  }
}

void print_one_breakpoint(breakpoint *b, const table_shape &shape, bp_location **last_loc,
                          bool all) {
  // A single location that is disabled is treated like several: the breakpoint's own row shows the
  // breakpoint's state, so the location needs a row of its own for its "n". Breakpoint 4 with one
  // such location gets a row "4" and, in plain output, a row "4.1".
  const bool multiple = b->loc && (b->loc->next || !b->loc->enabled);
  print_one_row(b, b->loc, 0, multiple, shape, last_loc, all);
  if (b->ops && b->ops->print_one) return;
  if (multiple && !is_hardware_watchpoint(b) && !ui_out_is_mi_like_p(uiout)) {
    int number = 1;
    for (bp_location *loc = b->loc; loc; loc = loc->next)
      print_one_row(b, loc, number++, false, shape, last_loc, all);
  }
}

bool listed(const breakpoint *b, int number, bool all) {
  return (number == -1 || b->number == number) && (all || user_breakpoint_p(b));
}

// Works in two passes, because the table needs its row count and the Address width before the
// first row is printed. Both passes select with listed, so they pick the same breakpoints; a
// number of -1 selects by no number.
void breakpoint_1(int number, bool all) {
  int rows = 0;
  table_shape shape{.addresses = get_user_print_options().address_print};
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (!listed(b, number, all)) continue;
    ++rows;
    shape.fit(b);
  }
  bp_location *last_loc = nullptr;
  {
    table_scope table(uiout, shape.addresses ? 6 : 5, rows, "BreakpointTable");
    if (rows > 0) annotate_breakpoints_headers();
    int column = 0;
    auto header = [&](int width, field_align alignment, const char *field, const char *text) {
      if (rows > 0) annotate_field(column++);
      ui_out_table_header(uiout, width, alignment, field, text);
    };
    header(7, align_left, "number", "Num");
    header(14, align_left, "type", "Type");
    header(4, align_left, "disp", "Disp");
    header(3, align_left, "enabled", "Enb");
    if (shape.addresses) {
      header(shape.wide ? 18 : 10, align_left, "addr", "Address");
    } else {
      // What is field 5 in the rows' annotations whether or not Address is shown, so the count
      // steps over 4 here.
      ++column;
    }
    header(40, align_none, "what", "What");
    ui_out_table_body(uiout);
    if (rows > 0) annotate_breakpoints_table();
    for (breakpoint *b = breakpoint_chain; b; b = b->next) {
      if (listed(b, number, all)) print_one_breakpoint(b, shape, &last_loc, all);
    }
  }
  if (rows == 0) {
    if (number == -1) {
      ui_out_message(uiout, 0, "No breakpoints or watchpoints.\n");
    } else {
      ui_out_message(uiout, 0, "No breakpoint or watchpoint number %d.\n", number);
    }
  } else if (last_loc && !server_command) {
    // The last listed breakpoint that recorded a place supplies the address; a server command
    // leaves it unset.
    set_next_address(last_loc->arch, last_loc->address);
  }
  annotate_breakpoints_table_end();
}

}  // namespace

void breakpoints_info(std::string_view args, bool) {
  // The argument is evaluated as an expression, so 2+1 asks for breakpoint 3. One that yields -1
  // lists the same as no argument.
  breakpoint_1(args.empty() ? -1 : static_cast<int>(parse_and_eval_long(args)), false);
}

// Prints one breakpoint without a table around it, or returns false and prints nothing when the
// number is unknown. uiout is swapped because the printing functions write to that global; it is
// put back on return. last_loc is dropped, so set_next_address is not called.
bool zox_breakpoint_query(ui_out *out, int number) {
  breakpoint *b = get_breakpoint(number);
  if (!b) return false;
  scoped_restore builder(uiout, out);
  table_shape shape{.addresses = get_user_print_options().address_print};
  shape.fit(b);
  bp_location *last_loc = nullptr;
  print_one_breakpoint(b, shape, &last_loc, false);
  return true;
}

void maintenance_info_breakpoints(std::string_view args, bool) {
  breakpoint_1(args.empty() ? -1 : static_cast<int>(parse_and_eval_long(args)), true);
}
