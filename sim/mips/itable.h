// The table of instructions, whose rows are in itable.def.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "sim/mips/cpu.h"

namespace mips_sim {

/// Executes an instruction and answers the address of the next. By then the fixed fields have been
/// checked, the instruction is traced and counted, and register 0 is zero.
using semantic_fn = address_word(sim_cpu &cpu, const instruction &insn, address_word cia);

enum itable_index {
#define INSTRUCTION(id, ...) itable_##id,
#include "sim/mips/itable.def"
#undef INSTRUCTION
  nr_itable_entries
};

#define INSTRUCTION(id, ...) semantic_fn semantic_##id;
#include "sim/mips/itable.def"
#undef INSTRUCTION

/// The head of the definition of an instruction's semantic function.
#define SEMANTIC(id)                                                                               \
  address_word semantic_##id([[maybe_unused]] sim_cpu &cpu,                                        \
                             [[maybe_unused]] const instruction &insn,                             \
                             [[maybe_unused]] address_word cia)

struct encoding_field {
  std::string_view name;  ///< Empty for a constant.
  std::optional<std::uint32_t> constant;
  unsigned shift = 0;
  unsigned width = 0;
};

struct itable_info {
  static constexpr const char *file = "mips";  ///< With `line_nr`, how traces refer to the row.

  itable_index nr;
  semantic_fn *semantic;
  const char *name;
  const char *form;        ///< The group of encodings that it belongs to.
  const char *flags;       ///< "32" or "64", and "f" for the floating-point unit.
  const char *processors;  ///< Only descriptive: every instruction always executes.
  /// The encoding from the top bit down: WIDTH.CONSTANT or WIDTH.NAME, joined by commas.
  const char *format;
  const char *trace_text;      ///< printf-style; "%s" shows a field by the name of its value.
  const char *trace_operands;  ///< The fields that the text shows.
  /// What the decoder accepts in a field FMT: Single, Double, Word, Long, Paired single.
  std::string_view fp_formats = "";

  bool has_flag(std::string_view flag) const;
  int line_nr() const;
  std::vector<encoding_field> fields() const;
};

extern const itable_info itable[nr_itable_entries];

inline constexpr const char *itable_flag_names[] = {"32", "64", "f"};
inline constexpr const char *itable_processor_names[] = {
    "dsp",    "dsp2",      "mdmx",   "mips16", "mips16e", "mips32", "mips32r2", "mips3d",
    "mips64", "mips64r2",  "mipsI",  "mipsII", "mipsIII", "mipsIV", "mipsV",    "r3900",
    "sb1",    "smartmips", "vr4100", "vr4120", "vr5000",  "vr5400", "vr5500",
};

/// The instruction as traces show it: register numbers and raw fields.
std::string instruction_trace_text(const itable_info &entry, instruction insn);

}  // namespace mips_sim
