/*
 * Builds the lines of instruction traces and writes them to the trace file or, without one, to the
 * simulator's error output. Option rows switch per-category flags in the cpu's trace data, which
 * also holds the prefix and any half-built line. `trace_prefix` comes first for an instruction,
 * since later lines repeat the prefix it stores. `trace_input` then gathers operands, and
 * `trace_result`, or failing that the next `trace_prefix`, prints them through `trace_generic`.
 * `trace_one_insn` uses neither the prefix nor the half-built line.
 */
#include "sim/common/trace.h"

#include <algorithm>

#include "pallum/scope.h"
#include "quv/core/quv.h"
#include "sim/common/state.h"

namespace {

// A minimum: 0x400 prints as 0x000400, while a longer address keeps its further digits and widens
// the line.
constexpr int pc_digits = 6;
constexpr int line_number_width = 4;
constexpr int source_width = 20;
constexpr std::size_t short_prefix_width = 30;
constexpr std::size_t long_prefix_width = 48;
constexpr std::size_t max_prefix_size = 255;
// A space, `0x` and 16 digits make 19, so this must change with the word format in
// `value_appender`.
constexpr int word_width = 19;    // of one printed 8-byte word
constexpr int input_columns = 3;  // results line up after this many words

std::string label(sim_trace_category category) {
  switch (category) {
  case TRACE_INSN_IDX: return "insn:    ";
  case TRACE_DECODE_IDX: return "decode:  ";
  case TRACE_EXTRACT_IDX: return "extract: ";
  case TRACE_MEMORY_IDX: return "memory:  ";
  case TRACE_ALU_IDX: return "alu:     ";
  case TRACE_CORE_IDX: return "core:    ";
  case TRACE_EVENTS_IDX: return "events:  ";
  case TRACE_FPU_IDX: return "fpu:     ";
  case TRACE_VPU_IDX: return "vpu:     ";
  case TRACE_BRANCH_IDX: return "branch:  ";
  // A category without a label shows its number, as `?4?` for TRACE_LINENUM_IDX. A result printed
  // with no inputs before it shows `?0?`.
  default: return string_printf("?%d?", category);
  }
}

struct value_appender {
  std::string &line;

  void operator()(std::uint64_t word) { string_appendf(line, " 0x%016lx", word); }
  // Takes 30 columns or more but counts as one input, so results after such inputs stand further
  // right than after words.
  void operator()(sim_trace_fp fp) {
    string_appendf(line, " %8g (0x%016lx)", sim_fpu_2d(sim_fpu_64to(fp.bits)), fp.bits);
  }
  void operator()(const sim_fpu &f) {
    (*this)(sim_trace_fp{std::bit_cast<std::uint64_t>(sim_fpu_2d(f))});
  }
  // The explicit view matters: a plain `const char *` converts to `bool` more readily than to a
  // view, and this overload would call itself forever.
  void operator()(bool truth) { (*this)(std::string_view(truth ? "true" : "false")); }
  void operator()(std::string_view text) { string_appendf(line, " %-8.*s", PRINTF_VIEW(text)); }
};

void append_values(std::string &line, std::initializer_list<sim_trace_value> values) {
  for (const sim_trace_value &value : values) std::visit(value_appender{line}, value);
}

// Empties the pending text, count and category before printing, so that the next line starts
// afresh. With empty `results`, the `::` is left out and the inputs stand alone.
void finish_pending_line(sim_cpu_base &cpu, std::string_view results) {
  sim_trace_data &trace = cpu.trace;
  std::string text = std::exchange(trace.pending_inputs, {});
  // One input leaves two free columns, hence 38 spaces. More than three inputs would give a
  // negative count, which becomes 0.
  const int free_columns = std::max(input_columns - std::exchange(trace.nr_pending_inputs, 0), 0);
  if (!results.empty()) text.append(word_width * free_columns, ' ').append(" ::").append(results);
  trace_generic(cpu, std::exchange(trace.pending, TRACE_NONE_IDX), text);
}

bool is_in_text(const sim_program &program, std::uint64_t pc) {
  return program.text_section && program.text_start <= pc && pc < program.text_end;
}

void read_symbols(sim_cpu_base &cpu, std::uint64_t pc) {
  sim_program &program = cpu.sd.program;
  // The table is read once, at the first traced address inside the text section, and then kept in
  // the program.
  if (program.symbols || !is_in_text(program, pc)) return;
  program.symbols = quv_canonicalize_symtab(program.file.get());
  if (!program.symbols) sim_engine_abort(cpu, pc, "could not read symbols");
}

/// The line and the function, or else the file; empty when they are not known.
std::string source_position(const sim_program &program, std::uint64_t pc) {
  if (!is_in_text(program, pc)) return "";
  const std::optional<quv_source_location> found =
      quv_find_nearest_line(program.file.get(), program.text_section,
                            program.symbols.value_or(quv_symbol_table()), pc - program.text_start);
  if (!found) return "";
  std::string text = found->line ? string_printf("#%-*d ", line_number_width, found->line)
                                 : string_printf("%-*s ", line_number_width + 1, "---");
  if (found->function) return text + found->function + " ";
  if (found->file) return text + lbasename(found->file) + " ";
  return text;
}

std::string location_text(const sim_cpu_base &cpu, std::uint64_t pc,
                          const sim_trace_origin &origin) {
  // Only here is the address cut to its low 32 bits: 0xffffffff80001000 shows as 0x80001000. The
  // source text is both padded and cut to 20 columns.
  if (cpu.trace.flags[TRACE_LINENUM_IDX]) {
    return string_printf("0x%.*x %-*.*s ", pc_digits, static_cast<std::uint32_t>(pc), source_width,
                         source_width, source_position(cpu.sd.program, pc).c_str());
  }
  if (origin.file) {
    return string_printf("%s:%-*d 0x%.*lx ", origin.file, line_number_width, origin.line, pc_digits,
                         pc);
  }
  return string_printf("0x%.*lx ", pc_digits, pc);
}

/// The row's code is the set of categories that it switches.
SIM_RC switch_categories(const sim_option_call &call) {
  const std::optional<bool> on = sim_option_switch(call);
  if (!on) return SIM_RC_FAIL;
  sim_trace_data &trace = call.sd.cpu->trace;
  for (int category = 0; category < TRACE_NEXT_IDX; ++category) {
    // A row switches its whole set either way: `--trace-linenum` has the mask 18, bits 1 and 4, so
    // turning it off also ends instruction tracing.
    if (call.code & (1 << category)) trace.flags[category] = *on;
  }
  // Recomputed from all flags, because others may still be on after a row is turned off.
  trace.any = std::ranges::any_of(trace.flags, std::identity());
  return SIM_RC_OK;
}

SIM_RC open_trace_file(const sim_option_call &call) {
  unique_stream &current = call.sd.cpu->trace.file;
  if (current) std::fflush(current.get());  // it may be the same file
  unique_stream file = open_stream(call.arg, "w");
  if (!file) return sim_option_error(call, "Unable to open trace output file `%s'\n", call.arg);
  // Replaced only once the new file is open, so a failed open leaves the trace going where it went
  // before.
  current = std::move(file);
  return SIM_RC_OK;
}

constexpr sim_option trace_switch(const char *name, const char *help,
                                  std::initializer_list<sim_trace_category> categories,
                                  char short_name = 0) {
  int mask = 0;
  for (const sim_trace_category category : categories) mask |= 1 << category;
  return {name, short_name, sim_argument::optional, "on|off",
          help, nullptr,    switch_categories,      mask};
}

constexpr sim_option trace_options[] = {
    trace_switch("trace", "Trace useful things",
                 {TRACE_INSN_IDX, TRACE_LINENUM_IDX, TRACE_MEMORY_IDX, TRACE_MODEL_IDX}, 't'),
    trace_switch("trace-insn", "Perform instruction tracing", {TRACE_INSN_IDX}),
    trace_switch("trace-decode", "Trace instruction decoding", {TRACE_DECODE_IDX}),
    trace_switch("trace-extract", "Trace instruction extraction", {TRACE_EXTRACT_IDX}),
    trace_switch("trace-linenum", "Perform line number tracing (implies --trace-insn)",
                 {TRACE_LINENUM_IDX, TRACE_INSN_IDX}),
    trace_switch("trace-memory", "Trace memory operations", {TRACE_MEMORY_IDX}),
    trace_switch("trace-alu", "Trace ALU operations", {TRACE_ALU_IDX}),
    trace_switch("trace-fpu", "Trace FPU operations", {TRACE_FPU_IDX}),
    trace_switch("trace-vpu", "Trace VPU operations", {TRACE_VPU_IDX}),
    trace_switch("trace-branch", "Trace branching", {TRACE_BRANCH_IDX}),
    trace_switch("trace-semantics", "Perform ALU, FPU, MEMORY, and BRANCH tracing",
                 {TRACE_ALU_IDX, TRACE_FPU_IDX, TRACE_VPU_IDX, TRACE_MEMORY_IDX, TRACE_BRANCH_IDX}),
    trace_switch("trace-model", "Include model performance data", {TRACE_MODEL_IDX}),
    trace_switch("trace-core", "Trace core operations", {TRACE_CORE_IDX}),
    trace_switch("trace-events", "Trace events", {TRACE_EVENTS_IDX}),
    trace_switch("trace-debug",
                 "Add information useful for debugging the simulator to the tracing output",
                 {TRACE_DEBUG_IDX}),
    {.name = "trace-file",
     .argument = sim_argument::required,
     .argument_name = "FILE NAME",
     .help = "Specify tracing output file",
     .handler = open_trace_file},
};

/// Lets the trace be read whenever the program is stopped.
void flush_trace_file(sim_state &sd) {
  if (sd.cpu->trace.file) std::fflush(sd.cpu->trace.file.get());
}

void trace_uninstall(sim_state &sd) { sd.cpu->trace.file.reset(); }

}  // namespace

void trace_install(sim_state &sd) {
  sim_add_option_table(sd.options, trace_options);
  sd.modules.suspend.push_back(flush_trace_file);
  sd.modules.uninstall.push_back(trace_uninstall);
}

void trace_prefix(sim_cpu_base &cpu, std::uint64_t pc, const sim_trace_origin &origin,
                  std::string_view text) {
  // This must come before the prefix is rebuilt: the unfinished line belongs to the previous
  // instruction and has to carry that one's prefix.
  if (cpu.trace.pending != TRACE_NONE_IDX) finish_pending_line(cpu, " (instruction incomplete)");
  const bool shows_source = cpu.trace.flags[TRACE_LINENUM_IDX];
  // Done here because `source_position` sees the program as const and can only use symbols that
  // are already there.
  if (shows_source) read_symbols(cpu, pc);

  std::string &prefix = cpu.trace.prefix;
  prefix = location_text(cpu, pc, origin).append(text);
  const std::size_t width = shows_source || origin.file ? long_prefix_width : short_prefix_width;
  constexpr std::string_view end = " -";
  // Short prefixes are padded to 30 or 48 columns, and long ones cut to 253, so that with the
  // closing two characters none exceeds 255.
  prefix.resize(std::clamp(prefix.size(), width, max_prefix_size - end.size()), ' ');
  prefix.append(end);
}

void trace_generic(sim_cpu_base &cpu, sim_trace_category category, std::string_view text) {
  trace_printf(cpu, "%s %s%.*s\n", label(category).c_str(), cpu.trace.prefix.c_str(),
               PRINTF_VIEW(text));
}

void trace_input(sim_cpu_base &cpu, sim_trace_category category,
                 std::initializer_list<sim_trace_value> inputs) {
  // Repeated calls extend the same line, and the category of the last one labels it.
  cpu.trace.pending = category;
  cpu.trace.nr_pending_inputs += static_cast<int>(inputs.size());
  append_values(cpu.trace.pending_inputs, inputs);
}

void trace_result(sim_cpu_base &cpu, std::initializer_list<sim_trace_value> results) {
  std::string text;
  append_values(text, results);
  finish_pending_line(cpu, text);
}

void trace_one_insn(sim_cpu_base &cpu, std::uint64_t pc, const sim_trace_origin &origin,
                    std::string_view phase, std::string_view text) {
  // With the colon this matches the nine columns of the labels; a longer phase is cut, so
  // `extraction` would show as `extracti:`.
  constexpr int phase_width = 8;
  trace_printf(cpu, "%-*s %s%.*s\n", phase_width + 1,
               concat(phase.substr(0, phase_width), ":").c_str(),
               location_text(cpu, pc, origin).c_str(), PRINTF_VIEW(text));
}

void trace_printf(sim_cpu_base &cpu, const char *format, ...) {
  va_list args;
  va_start(args, format);
  // Ends the argument list on each way out, including an exception thrown while printing.
  const scope_exit end_args([&] { va_end(args); });
  if (cpu.trace.file) {
    std::vfprintf(cpu.trace.file.get(), format, args);
  } else {
    sim_io_evprintf(cpu.sd, format, args);
  }
}
