// The breakpoint table of "info breakpoints" and "maintenance info breakpoints".

#include "pallum/scope.h"
#include "zox/base/hooks.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/pending.h"
#include "zox/cli/script.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/value/printing.h"

namespace {

void print_tracepoint_details(const breakpoint *b) {
  if (b->pass_count) {
    ui_out_text(uiout, "\tpass count ");
    ui_out_field_int(uiout, "pass", b->pass_count);
    ui_out_text(uiout, " \n");
  }
  if (b->step_count) {
    ui_out_text(uiout, "\tstep count ");
    ui_out_field_int(uiout, "step", static_cast<int>(b->step_count));
    ui_out_text(uiout, " \n");
  }
  for (const std::string &line : b->actions) {
    ui_out_text(uiout, "      A\t");
    ui_out_text(uiout, line.c_str());
    ui_out_text(uiout, "\n");
  }
}

void print_one_row(breakpoint *b, bp_location *loc, int loc_number, bool header, bool wide) {
  tuple_scope row(uiout, "bkpt");
  const bool location_row = loc_number > 0;
  if (location_row) {
    ui_out_field_fmt(uiout, "number", "%d.%d", b->number, loc_number);
    ui_out_field_skip(uiout, "type");
    ui_out_field_skip(uiout, "disp");
    ui_out_field_string(uiout, "enabled", loc->enabled ? "y" : "n");
  } else {
    ui_out_field_int(uiout, "number", b->number);
    ui_out_field_string(uiout, "type", bptype_string(b->type));
    ui_out_field_string(uiout, "disp", bpdisp_text(b->disposition));
    ui_out_field_fmt(uiout, "enabled", "%c", "nynny"[b->enable_state]);
  }
  ui_out_spaces(uiout, 2);
  ui_out_wrap_hint(uiout, n_spaces(27 + (wide ? 19 : 11)));
  if (b->ops && b->ops->print_one && !location_row) {
    bp_location *last = nullptr;
    b->ops->print_one(b, &last);
  } else if (is_watchpoint(b)) {
    ui_out_field_skip(uiout, "addr");
    ui_out_field_string(uiout, "what", b->exp_string.value_or(""));
  } else if (b->type != bp_catchpoint) {
    if (header) {
      ui_out_field_string(uiout, "addr", "<MULTIPLE>");
    } else if (!loc || loc->shlib_disabled) {
      ui_out_field_string(uiout, "addr", "<PENDING>");
    } else {
      ui_out_field_core_addr(uiout, "addr", loc->arch, loc->address);
    }
    if (!header) {
      if (!loc || loc->shlib_disabled) {
        ui_out_field_string(uiout, "pending", b->location_string.value_or(""));
      } else if (b->source_file) {
        if (loc->function_name) {
          ui_out_text(uiout, "in ");
          ui_out_field_string(uiout, "func", *loc->function_name);
          ui_out_wrap_hint(uiout, n_spaces(27 + (wide ? 19 : 11)));
          ui_out_text(uiout, " at ");
        }
        ui_out_field_string(uiout, "file", *b->source_file);
        ui_out_text(uiout, ":");
        ui_out_field_int(uiout, "line", b->line_number);
      } else {
        mem_file symbolic;
        print_address(loc->arch, loc->address, &symbolic);
        ui_out_field_stream(uiout, "at", symbolic);
      }
    }
  }
  if (location_row) {
    ui_out_text(uiout, "\n");
    return;
  }
  if (b->thread != -1) {
    ui_out_text(uiout, " thread ");
    ui_out_field_int(uiout, "thread", b->thread);
  }
  ui_out_text(uiout, "\n");
  if (frame_id_p(b->frame)) {
    ui_out_text(uiout, "\tstop only in stack frame at ");
    ui_out_field_core_addr(uiout, "frame", b->arch, b->frame.stack_addr.value_or(0));
    ui_out_text(uiout, "\n");
  }
  if (b->cond_string) {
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
    ui_out_field_int(uiout, "times", 0);
  }
  if (b->ignore_count) {
    ui_out_text(uiout, "\tignore next ");
    ui_out_field_int(uiout, "ignore", b->ignore_count);
    ui_out_text(uiout, " hits\n");
  }
  if (b->commands && !b->commands->empty()) {
    list_scope script(uiout, "script");
    print_command_lines(uiout, *b->commands, 4);
  }
  if (is_tracepoint(b)) print_tracepoint_details(b);
  if (ui_out_is_mi_like_p(uiout)) {
    ui_out_field_string(uiout, "original-location",
                        b->location_string.value_or(b->exp_string.value_or("")));
  }
}

void print_one_breakpoint(breakpoint *b, bool wide) {
  const bool multiple = b->loc && (b->loc->next || !b->loc->enabled);
  print_one_row(b, b->loc, 0, multiple, wide);
  if (multiple && !is_hardware_watchpoint(b) && !ui_out_is_mi_like_p(uiout)) {
    int number = 1;
    for (bp_location *loc = b->loc; loc; loc = loc->next)
      print_one_row(b, loc, number++, false, wide);
  }
}

void breakpoint_1(int number, bool all) {
  int rows = 0;
  bool wide = false;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (number != -1 && b->number != number) continue;
    if (!all && !user_breakpoint_p(b)) continue;
    ++rows;
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (core.address_bits(loc->arch) > 32) wide = true;
    }
  }
  {
    table_scope table(uiout, 6, rows, "BreakpointTable");
    ui_out_table_header(uiout, 7, align_left, "number", "Num");
    ui_out_table_header(uiout, 14, align_left, "type", "Type");
    ui_out_table_header(uiout, 4, align_left, "disp", "Disp");
    ui_out_table_header(uiout, 3, align_left, "enabled", "Enb");
    ui_out_table_header(uiout, wide ? 18 : 10, align_left, "addr", "Address");
    ui_out_table_header(uiout, 40, align_none, "what", "What");
    ui_out_table_body(uiout);
    for (breakpoint *b = breakpoint_chain; b; b = b->next) {
      if (number != -1 && b->number != number) continue;
      if (!all && !user_breakpoint_p(b)) continue;
      print_one_breakpoint(b, wide);
    }
  }
  if (rows == 0) {
    if (number == -1) {
      ui_out_message(uiout, 0, "No breakpoints or watchpoints.\n");
    } else {
      ui_out_message(uiout, 0, "No breakpoint or watchpoint number %d.\n", number);
    }
  }
}

}  // namespace

void breakpoints_info(std::string_view args, bool) {
  breakpoint_1(args.empty() ? -1 : static_cast<int>(parse_and_eval_long(args)), false);
}

bool zox_breakpoint_query(ui_out *out, int number) {
  breakpoint *b = get_breakpoint(number);
  if (!b) return false;
  scoped_restore builder(uiout, out);
  print_one_breakpoint(b, false);
  return true;
}

void maintenance_info_breakpoints(std::string_view args, bool) {
  breakpoint_1(args.empty() ? -1 : static_cast<int>(parse_and_eval_long(args)), true);
}
