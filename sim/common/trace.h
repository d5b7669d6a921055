// Tracing: lines that show what each instruction does.
//
// All lines of one instruction share a prefix, which `trace_prefix` builds. A line of operands and
// results is put together in two steps, so that an instruction that takes an exception in between
// still shows its inputs. Callers test the flags first; nothing here does.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pallum/files.h"
#include "pallum/text.h"
#include "sim/common/fpu.h"

struct sim_cpu_base;
struct sim_state;

enum sim_trace_category : int {
  TRACE_NONE_IDX,
  TRACE_INSN_IDX,
  TRACE_DECODE_IDX,
  TRACE_EXTRACT_IDX,
  TRACE_LINENUM_IDX,
  TRACE_MEMORY_IDX,
  TRACE_MODEL_IDX,
  TRACE_ALU_IDX,
  TRACE_CORE_IDX,
  TRACE_EVENTS_IDX,
  TRACE_FPU_IDX,
  TRACE_VPU_IDX,
  TRACE_BRANCH_IDX,
  TRACE_DEBUG_IDX,
  TRACE_NEXT_IDX,
};

/// The bits of an IEEE double.
struct sim_trace_fp {
  std::uint64_t bits;
};

/// An operand or result: a word or address, a floating-point value, a truth value or a text.
using sim_trace_value = std::variant<std::uint64_t, sim_trace_fp, sim_fpu, bool, std::string_view>;

struct sim_trace_data {
  bool any = false;
  std::array<bool, TRACE_NEXT_IDX> flags = {};
  unique_stream file;  ///< Null for the callback's error stream.
  std::string prefix;

  sim_trace_category pending = TRACE_NONE_IDX;  ///< Of the line that awaits its results.
  std::string pending_inputs;
  int nr_pending_inputs = 0;
};

/// Where the processor model describes an instruction.
struct sim_trace_origin {
  const char *file = nullptr;
  int line = 0;
};

void trace_install(sim_state &sd);

/// Starts the trace of the instruction at `pc`, whose disassembly is `text`. The prefix shows the
/// program's source position under line-number tracing, else `origin`.
void trace_prefix(sim_cpu_base &cpu, std::uint64_t pc, const sim_trace_origin &origin,
                  std::string_view text);

/// Prints a whole line: the category's label, the prefix and `text`.
void trace_generic(sim_cpu_base &cpu, sim_trace_category category, std::string_view text);

/// Begins a line, or adds inputs to it; `trace_result` prints it.
void trace_input(sim_cpu_base &cpu, sim_trace_category category,
                 std::initializer_list<sim_trace_value> inputs);
void trace_result(sim_cpu_base &cpu, std::initializer_list<sim_trace_value> results);

/// An instruction's trace in a single line that stands by itself.
void trace_one_insn(sim_cpu_base &cpu, std::uint64_t pc, const sim_trace_origin &origin,
                    std::string_view phase, std::string_view text);

PRINTF_LIKE(2, 3) void trace_printf(sim_cpu_base &cpu, const char *format, ...);
