// Trace runs and the selection of trace frames.

#include "zox/trace/trace_run.h"

#include <cstring>

#include "pallum/hex.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/frame_id.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/stack.h"
#include "zox/output/printing.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/trace/trace_state_variable.h"
#include "zox/trace/tracepoint.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"

// Starts, stops and reports trace runs on the current target, and moves the debugger between the
// trace frames a run collected. Each tfind variant first refuses to work during a live run, then
// turns its argument into a kind of search with numbers or addresses, and ends in
// finish_tfind_command, which asks the target, drops stale caches and publishes the new position.
// That position is a frame number and a tracepoint number, where -1 means none is selected,
// mirrored in convenience variables. The run's status lives in one shared record, which the status
// parser can fill from a reply line and the commands read before they act.
int traceframe_number = -1;

namespace {

// Updated by tstart and tstop directly, and refreshed from the target by tstatus and on
// disconnection. Between those moments it can lag behind the target, for example when a run ends
// by itself.
trace_status status_of_run;
// Holds the local number of the tracepoint behind the selected frame, or the target's own number
// when no local tracepoint corresponds to it.
int tracepoint_number = -1;
bool disconnected_tracing = false;
cmd_list tfindlist;

// Change the frame number through here, so that $trace_frame stays in step with it and scripts can
// test it.
void set_traceframe_num(int number) {
  traceframe_number = number;
  set_internalvar_integer(lookup_internalvar("trace_frame"), number);
}

void set_tracepoint_num(int number) {
  tracepoint_number = number;
  set_internalvar_integer(lookup_internalvar("tracepoint"), number);
}

// Publishes where the selected frame stands as $trace_line, $trace_func and $trace_file. A null
// frame sets the line to -1 and clears the other two, so values from the previous frame do not
// linger.
void set_traceframe_context(frame_info *frame) {
  internalvar *line = lookup_internalvar("trace_line");
  internalvar *function = lookup_internalvar("trace_func");
  internalvar *file = lookup_internalvar("trace_file");
  if (!frame) {
    set_internalvar_integer(line, -1);
    clear_internalvar(function);
    clear_internalvar(file);
    return;
  }
  const CORE_ADDR pc = get_frame_pc(frame);
  const symtab_and_line sal = find_pc_line(pc, false);
  set_internalvar_integer(line, sal.line);
  symbol *fun = find_pc_function(pc);
  // Code without a symbol or a linkage name clears $trace_func instead of leaving the last
  // function's name in it.
  if (fun && symbol_linkage_name(fun)) {
    set_internalvar_string(function, symbol_linkage_name(fun));
  } else {
    clear_internalvar(function);
  }
  if (sal.symtab && sal.symtab->filename) {
    set_internalvar_string(file, sal.symtab->filename);
  } else {
    clear_internalvar(file);
  }
}

void stop_tracing() {
  current_target.to_trace_stop();
  // Cleared at once, without asking for a new status, so that a tfind right after tstop is not
  // refused.
  status_of_run.running = 0;
}

void send_disconnected_tracing_value(bool value) {
  current_target.to_set_disconnected_tracing(value ? 1 : 0);
}

void trace_start_command(std::string_view, bool) {
  dont_repeat();
  // Initialization comes before the downloads, so the tracepoints and variables sent below belong
  // to the new run. It has already happened when the command then fails for lack of tracepoints.
  current_target.to_trace_init();
  const std::vector<breakpoint *> tracepoints = all_tracepoints();
  // Checked in a loop of its own, so that an error for one tracepoint comes before any of them has
  // been downloaded.
  for (breakpoint *t : tracepoints) {
    // A pending tracepoint has nothing to say where the agent should stop.
    tracepoint_scope_address(t);
  }
  for (breakpoint *t : tracepoints) {
    // Zero while the download is under way. The local number is recorded after the call returns,
    // so a download that throws leaves the tracepoint without a target number.
    t->target_number = 0;
    current_target.to_download_tracepoint(t);
    t->target_number = t->number;
  }
  if (tracepoints.empty()) error(_("No tracepoints downloaded, not starting trace"));
  for (trace_state_variable &variable : tvariables) {
    current_target.to_download_trace_state_variable(&variable);
  }
  current_target.to_trace_set_readonly_regions();
  current_target.to_trace_start();
  // A new run makes the old selection meaningless, so all three pieces of position state go back
  // to none.
  set_traceframe_num(-1);
  set_tracepoint_num(-1);
  set_traceframe_context(nullptr);
  status_of_run.running = 1;
}

void trace_stop_command(std::string_view, bool) { stop_tracing(); }

void trace_status_command(std::string_view, bool) {
  // A result of -1 alone does not rule out tracing: when the status came from a trace file, the
  // fields are still worth printing and the report goes on.
  if (current_target.to_get_trace_status(&status_of_run) == -1) {
    if (!status_of_run.from_file) {
      printf_filtered(_("Trace can not be run on this target.\n"));
      return;
    }
    printf_filtered(_("Using a trace file.\n"));
  }
  if (!status_of_run.running_known) {
    printf_filtered(_("Run/stop status is unknown.\n"));
  } else if (status_of_run.running) {
    printf_filtered(_("Trace is running on the target.\n"));
    printf_filtered(disconnected_tracing ? _("Trace will continue if ZOX disconnects.\n")
                                         : _("Trace will stop if ZOX disconnects.\n"));
  } else {
    switch (status_of_run.stop_reason) {
    case stop_reason_unknown: printf_filtered(_("Trace stopped for an unknown reason.\n")); break;
    case stop_never_run: printf_filtered(_("No trace has been run on the target.\n")); break;
    case stop_by_tstop: printf_filtered(_("Trace stopped by a tstop command.\n")); break;
    case stop_buffer_full:
      printf_filtered(_("Trace stopped because the buffer was full.\n"));
      break;
    case stop_disconnected: printf_filtered(_("Trace stopped because of disconnection.\n")); break;
    case stop_passcount:
      // The number printed is the one stored by parse_trace_status from the tpasscount field.
      printf_filtered(_("Trace stopped by tracepoint %d.\n"), status_of_run.stopping_tracepoint);
      break;
    default:
      printf_filtered(_("Trace stopped for some other reason (%d).\n"),
                      static_cast<int>(status_of_run.stop_reason));
    }
  }
  // A negative count is treated as unknown and left out, while a count of 0 is printed.
  if (status_of_run.traceframe_count >= 0) {
    printf_filtered(_("Collected %d trace frames.\n"), status_of_run.traceframe_count);
  }
  // Zero prints nothing, so a status that carries no free space figure and one that reports zero
  // look alike here.
  if (status_of_run.buffer_free) {
    printf_filtered(_("Trace buffer has %llu bytes free.\n"),
                    static_cast<unsigned long long>(status_of_run.buffer_free));
  }
  if (traceframe_number >= 0) {
    printf_filtered(_("Looking at trace frame %d, tracepoint %d.\n"), traceframe_number,
                    tracepoint_number);
  } else {
    printf_filtered(_("Not looking at any trace frame.\n"));
  }
}

// The common end of the tfind commands. The meaning of number, first and second depends on kind: a
// frame or target tracepoint number for the first, addresses for the other two.
void finish_tfind_command(int kind, int number, ULONGEST first, ULONGEST second, bool from_tty) {
  // Taken before the move because the frame cache is rebuilt below. An id can still be compared
  // afterwards, whereas a frame_info pointer from the old cache could not be used.
  const frame_id old_id = has_stack_frames() ? get_frame_id(get_current_frame()) : null_frame_id;
  int target_tracepoint = -1;
  int frame = current_target.to_trace_find(kind, number, first, second, &target_tracepoint);
  // Getting -1 back is success when frame -1 was asked for, since that means leaving the trace
  // frames. For other requests it means nothing was found.
  if (frame == -1 && !(kind == find_number && number == -1)) {
    // An interactive search stops here with the recorded position unchanged. A script goes on
    // instead and ends up with $trace_frame at -1, which lets a loop over the frames test for its
    // end.
    if (from_tty) error(_("Target failed to find requested trace frame."));
    if (info_verbose) printf_filtered(_("End of trace buffer.\n"));
    target_tracepoint = -1;
  }
  // The target reports its own tracepoint number, which is translated back to the local one here.
  // trace_find_tracepoint_command does the opposite translation before a search.
  breakpoint *local = get_tracepoint_by_number_on_target(target_tracepoint);
  // The caches must be dropped before the current frame is read below, or $trace_line and its
  // companions would describe the previous trace frame.
  reinit_frame_cache();
  registers_changed();
  // The frames and memory seen before belong to another moment of the program.
  target_dcache_invalidate();
  set_traceframe_num(frame);
  set_tracepoint_num(local ? local->number : target_tracepoint);
  set_traceframe_context(frame == -1 || !has_stack_frames() ? nullptr : get_current_frame());
  if (from_tty && (has_stack_frames() || traceframe_number >= 0)) {
    frame_info *selected = get_selected_frame(nullptr);
    // If the frame id is unchanged, as when stepping through frames of one function call, the
    // source line is enough. Otherwise the function and location are printed too.
    const bool same = frame_id_eq(old_id, get_frame_id(selected));
    print_stack_frame(selected, 1, same ? SRC_LINE : SRC_AND_LOC);
    do_displays();
  }
}

// Frames read from a trace file stay open to inspection even if the saved status says the run was
// going on.
void refuse_while_running() {
  if (status_of_run.running && !status_of_run.from_file) {
    error(_("May not look at trace frames while trace is running."));
  }
}

void trace_find_command(std::string_view args, bool from_tty) {
  refuse_while_running();
  int frame;
  if (args.empty()) {
    // With nothing selected this gives -1 + 1 = 0, the first frame. Past the last frame, the
    // failure is handled in finish_tfind_command.
    frame = traceframe_number + 1;
  } else if (args == "-") {
    if (traceframe_number == -1) error(_("not debugging trace buffer"));
    // From a script there is no error at frame 0: the subtraction gives -1, which deselects the
    // frame and so ends a backward loop.
    if (from_tty && traceframe_number == 0) error(_("already at start of trace buffer"));
    frame = traceframe_number - 1;
  } else {
    frame = static_cast<int>(parse_and_eval_long(args));
  }
  // -1 passes and acts like "tfind none"; -2 and below are rejected.
  if (frame < -1) error(_("invalid input (%d is less than zero)"), frame);
  finish_tfind_command(find_number, frame, 0, 0, from_tty);
}

void trace_find_pc_command(std::string_view args, bool from_tty) {
  refuse_while_running();
  // The default comes from the current registers, so with a trace frame selected it is that
  // frame's PC, and repeating the command looks for another hit at the same address.
  const CORE_ADDR pc =
      args.empty() ? regcache_read_pc(get_current_regcache()) : parse_and_eval_address(args);
  finish_tfind_command(find_pc, 0, pc, 0, from_tty);
}

void trace_find_tracepoint_command(std::string_view args, bool from_tty) {
  refuse_while_running();
  int number;
  if (args.empty()) {
    if (tracepoint_number == -1) error(_("No current tracepoint -- please supply an argument."));
    number = tracepoint_number;
  } else {
    number = static_cast<int>(parse_and_eval_long(args));
  }
  // Users type local numbers but the target searches by its own. A number with no local tracepoint
  // is sent as typed, which still works for tracepoints known just to the target.
  if (breakpoint *t = get_tracepoint(number)) number = t->target_number;
  finish_tfind_command(find_tracepoint, number, 0, 0, from_tty);
}

// Shared by "tfind range" and "tfind outside", which differ in kind and usage text. Missing
// arguments print the usage and leave the selection alone.
void trace_find_range(std::string_view args, bool from_tty, int kind, const char *usage) {
  refuse_while_running();
  if (args.empty()) {
    printf_filtered("%s", usage);
    return;
  }
  CORE_ADDR start, stop;
  const std::size_t comma = args.find(',');
  if (comma != std::string_view::npos) {
    start = parse_and_eval_address(args.substr(0, comma));
    stop = parse_and_eval_address(skip_blanks(args.substr(comma + 1)));
  } else {
    start = parse_and_eval_address(args);
    stop = start + 1;
  }
  finish_tfind_command(kind, 0, start, stop, from_tty);
}

/// The code range of the last line a "tfind line" searched, for a search with no line to go by.
struct line_range {
  CORE_ADDR start = 0;
  CORE_ADDR end = 0;
};
// Outlives the command on purpose: each search that resolves a line replaces it. Before the first
// one both ends are 0.
line_range last_line_range;

// Turns a source line into an address range and searches by that range. With no argument the line
// is that of the current frame, and the search is for a frame outside it.
void trace_find_line_command(std::string_view args, bool from_tty) {
  refuse_while_running();
  symtab_and_line sal;
  if (args.empty()) {
    sal = find_pc_line(get_frame_pc(get_current_frame()), false);
  } else {
    symtabs_and_lines sals = decode_line_spec(args, true);
    if (sals.empty()) return;
    sal = sals[0];
  }
  // Stays in use when the current PC has no symbol table, so a bare "tfind line" can keep moving
  // away from the line searched last.
  line_range range = last_line_range;
  if (sal.symtab && sal.line > 0) {
    const char *file = sal.symtab->filename;
    CORE_ADDR start = 0, end = 0;
    if (!find_line_pc_range(sal, &start, &end)) {
      error(_("Line number %d is out of range for \"%s\"."), sal.line, file);
    }
    // An empty range means the line is known but has no instructions. The line that covers the
    // same address is tried once, and if that has no code either the command gives up.
    if (start == end) {
      printf_filtered(_("Line %d of \"%s\""), sal.line, file);
      printf_filtered(_(" is at address "));
      printf_filtered("%s", paddress(target_zoxarch, start));
      printf_filtered(_(" but contains no code.\n"));
      sal = find_pc_line(start, false);
      printf_filtered(_("Attempting to find line %d instead.\n"), sal.line);
      if (sal.line <= 0 || !find_line_pc_range(sal, &start, &end) || start == end) {
        error(_("Cannot find a good line."));
      }
    }
    range = {start, end};
    last_line_range = range;
  } else if (sal.symtab && sal.line <= 0) {
    error(_("Line number %d is out of range for \"%s\"."), sal.line, sal.symtab->filename);
  } else {
    printf_filtered(_("TFIND: No line number information available"));
    // Without an address there is nothing to go on, so the selection stays as it is.
    if (sal.pc == 0) {
      printf_filtered(".\n");
      return;
    }
    printf_filtered(_(" for address "));
    printf_filtered("%s", paddress(target_zoxarch, sal.pc));
    printf_filtered(_(";\n -- will attempt to find by PC. \n"));
  }
  // The line table's end is one past the line, while the search gets the last address inside it:
  // 0x1000 to 0x1010 becomes 0x1000 to 0x100f. An empty range keeps its start, which also avoids
  // wrapping below zero when both ends are 0.
  const CORE_ADDR last = range.end > range.start ? range.end - 1 : range.start;
  // With an argument the goal is a frame inside that line. Without one it is a frame outside the
  // current line, in effect a step to the next traced line.
  finish_tfind_command(args.empty() ? find_outside : find_range, 0, range.start, last, from_tty);
}

// Replays the tracepoint's action list and prints the items of those collect lines that apply to
// the selected frame. The data itself is read through the ordinary printing commands, which see
// the selected trace frame.
void trace_dump_command(std::string_view, bool from_tty) {
  if (tracepoint_number == -1) {
    warning(_("No current trace frame."));
    return;
  }
  breakpoint *t = get_tracepoint(tracepoint_number);
  if (!t) error(_("No known tracepoint matches 'current' tracepoint #%d."), tracepoint_number);
  printf_filtered(_("Data collected at tracepoint %d, trace frame %d:\n"), tracepoint_number,
                  traceframe_number);
  // A frame whose PC differs from the tracepoint's address is taken as one collected while
  // stepping. A tracepoint with no location counts as not stepping.
  const bool stepping_frame = t->loc && regcache_read_pc(get_current_regcache()) != t->loc->address;
  // Follows the position in the list. Given "collect $regs", "while-stepping 5", "collect x",
  // "end", a frame at the tracepoint's address prints the registers, and one at another address
  // prints x.
  bool in_stepping = false;
  for (const std::string &whole : t->actions) {
    std::string_view line = skip_blanks(whole);
    if (line.empty() || line.starts_with('#')) continue;
    std::string_view rest = line;
    cmd_element *command = action_command(rest);
    if (command->name == "while-stepping") {
      in_stepping = true;
    } else if (command->name == "end") {
      in_stepping = false;
    } else if (command->name == "collect" && in_stepping == stepping_frame) {
      // The item loop relies on action_command having moved rest past the command word.
      rest = skip_blanks(rest);
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string item(trim_trailing_blanks(rest.substr(0, comma)));
        // Four letters are compared without regard to case, so $reg, $regs and $REGISTERS all
        // print the registers. The same holds for $loc and $arg.
        if (strncasecmp(item.c_str(), "$reg", 4) == 0) {
          execute_command("info registers", from_tty);
        } else if (strncasecmp(item.c_str(), "$loc", 4) == 0) {
          locals_info(nullptr, from_tty);
        } else if (strncasecmp(item.c_str(), "$arg", 4) == 0) {
          args_info(nullptr, from_tty);
        } else {
          printf_filtered("%s = ", item.c_str());
          output_command(item, from_tty);
          printf_filtered("\n");
        }
        rest = comma == std::string_view::npos ? std::string_view()
                                               : skip_blanks(rest.substr(comma + 1));
      }
    }
  }
}

}  // namespace

// The pointer is to the live record, not a copy: what a caller writes through it changes what the
// commands here see.
trace_status *current_trace_status() { return &status_of_run; }

int get_traceframe_number() { return traceframe_number; }

// Uses the same test as refuse_while_running, so a trace file does not count as a running trace.
bool trace_running_p() { return status_of_run.running && !status_of_run.from_file; }

// Reads a status line: one digit for running, then fields of the form ;name:hex. From
// "0;tstop:0;tframes:2a;tfree:100" come a stopped run, stop_by_tstop, 42 frames and 256 bytes
// free. The stop reason is reset first, but a count, free size or stopping tracepoint absent from
// the line keeps its earlier value.
void parse_trace_status(std::string_view line, trace_status *status) {
  status->running_known = 1;
  status->running = line.starts_with('1');
  status->stop_reason = stop_reason_unknown;
  std::string_view rest = line.empty() ? line : line.substr(1);
  static constexpr struct {
    const char *keyword;
    trace_stop_reason reason;
  } reasons[] = {{"tfull", stop_buffer_full},
                 {"tnotrun", stop_never_run},
                 {"tpasscount", stop_passcount},
                 {"tstop", stop_by_tstop}};
  // Each pass drops at least the separator, so the loop ends even on odd input.
  while (!rest.empty()) {
    rest = rest.substr(1);  // the separator
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) {
      const std::string shown_rest(rest), shown_line(line);
      error(_("Malformed trace status, at %s\nStatus line: '%s'\n"), shown_rest.c_str(),
            shown_line.c_str());
    }
    const std::string_view name = rest.substr(0, colon);
    std::string_view value_text = rest.substr(colon + 1);
    auto matches = [&](const char *keyword) {
      // The name may be an abbreviation of the keyword, and the first keyword tried wins: "tf" is
      // read as tfull, while "tfr" gets as far as tframes. An empty name is excluded because it is
      // a prefix of every keyword.
      return !name.empty() && std::string_view(keyword).starts_with(name);
    };
    // Besides returning the value, this moves rest to the first character that is not a hex digit,
    // which the next pass drops as the separator. A field with no digits reads as 0.
    auto read_hex = [&]() {
      ULONGEST value = 0;
      std::size_t used = 0;
      while (used < value_text.size() && hex_p(value_text[used])) {
        value = value * 16 + hex_value(value_text[used]);
        ++used;
      }
      rest = value_text.substr(used);
      return value;
    };
    bool known = false;
    for (const auto &row : reasons) {
      if (!matches(row.keyword)) continue;
      status->stop_reason = row.reason;
      const ULONGEST value = read_hex();
      // The other reasons carry a value too, but it is read just to move past it.
      if (row.reason == stop_passcount) status->stopping_tracepoint = static_cast<int>(value);
      known = true;
      break;
    }
    if (known) continue;
    if (matches("tframes")) {
      status->traceframe_count = static_cast<int>(read_hex());
    } else if (matches("tfree")) {
      status->buffer_free = read_hex();
    } else {
      // An unknown field is skipped up to the next semicolon, so a target may send fields this
      // parser does not know. If none follows, parsing ends.
      const std::size_t next = value_text.find(';');
      rest = next == std::string_view::npos ? std::string_view() : value_text.substr(next);
    }
  }
}

// Meant to run before the target is let go. A failed status request counts as not running, and a
// caller that is not interactive gets no question and no change to the run.
void disconnect_or_stop_tracing(bool from_tty) {
  if (current_target.to_get_trace_status(&status_of_run) < 0) status_of_run.running = 0;
  if (!status_of_run.running || !from_tty) return;
  const bool keep = query(_("Trace is running.  Continue tracing after detach? "));
  // Sends the answer to the target without changing the user's disconnected-tracing setting.
  send_disconnected_tracing_value(keep);
  if (!keep) stop_tracing();
}

void initialize_trace_run_commands() {
  add_com("tstart", class_tracepoints, trace_start_command, _("Start trace data collection."));
  add_com("tstop", class_tracepoints, trace_stop_command, _("Stop trace data collection."));
  add_com("tstatus", class_tracepoints, trace_status_command,
          _("Display the status of the current trace data collection."));
  // Unknown words are accepted so that "tfind 5" or "tfind -" reaches trace_find_command instead
  // of being rejected as a bad subcommand.
  add_prefix_cmd("tfind", class_tracepoints, trace_find_command,
                 _("Select a trace frame;\n"
                   "No argument means forward by one frame; '-' means backward by one frame."),
                 tfindlist, "tfind ", unknown_words::accept, cmdlist);
  add_cmd(
      "outside", class_tracepoints,
      [](std::string_view args, bool from_tty) {
        trace_find_range(args, from_tty, find_outside,
                         "Usage: tfind outside <startaddr>,<endaddr>\n");
      },
      _("Select a trace frame whose PC is outside the given range.\n"
        "Usage: tfind outside addr1, addr2"),
      tfindlist);
  add_cmd(
      "range", class_tracepoints,
      [](std::string_view args, bool from_tty) {
        trace_find_range(args, from_tty, find_range, "Usage: tfind range <startaddr>,<endaddr>\n");
      },
      _("Select a trace frame whose PC is in the given range.\n"
        "Usage: tfind range addr1,addr2"),
      tfindlist);
  add_cmd("line", class_tracepoints, trace_find_line_command,
          _("Select a trace frame by source line.\n"
            "Argument can be a line number (with optional source file), \n"
            "a function name, or '*' followed by an address.\n"
            "Default argument is 'the next source line that was traced'."),
          tfindlist);
  add_cmd("tracepoint", class_tracepoints, trace_find_tracepoint_command,
          _("Select a trace frame by tracepoint number.\n"
            "Default is the tracepoint for the current trace frame."),
          tfindlist);
  add_cmd("pc", class_tracepoints, trace_find_pc_command,
          _("Select a trace frame by PC.\n"
            "Default is the current PC, or the PC of the current trace frame."),
          tfindlist);
  // Asks for frame -1, which finish_tfind_command accepts as a successful deselection rather than
  // a failed search.
  add_cmd(
      "end", class_tracepoints,
      [](std::string_view, bool from_tty) {
        refuse_while_running();
        finish_tfind_command(find_number, -1, 0, 0, from_tty);
      },
      _("Synonym for 'none'.\n"
        "De-select any trace frame and resume 'live' debugging."),
      tfindlist);
  add_cmd(
      "none", class_tracepoints,
      [](std::string_view, bool from_tty) {
        refuse_while_running();
        finish_tfind_command(find_number, -1, 0, 0, from_tty);
      },
      _("De-select any trace frame and resume 'live' debugging."), tfindlist);
  add_cmd(
      "start", class_tracepoints,
      [](std::string_view, bool from_tty) {
        refuse_while_running();
        finish_tfind_command(find_number, 0, 0, 0, from_tty);
      },
      _("Select the first trace frame in the trace buffer."), tfindlist);
  add_com("tdump", class_tracepoints, trace_dump_command,
          _("Print everything collected at the current tracepoint."));
  // The hook passes the setting on because it is the target that must carry on, or stop, once ZOX
  // is gone.
  add_setshow_boolean_cmd(
      "disconnected-tracing", class_none, disconnected_tracing, setlist, showlist,
      {.set_doc = _("Set whether tracing continues after ZOX disconnects."),
       .show_doc = _("Show whether tracing continues after ZOX disconnects."),
       .help_doc = _("Use this to continue a tracing run even if ZOX disconnects\n"
                     "or detaches from the target.  You can reconnect later and look at\n"
                     "trace data collected in the meantime."),
       .on_set = [](bool) { send_disconnected_tracing_value(disconnected_tracing); }});
}
