#include "platform/tovic/processors.h"

namespace {

/// The assembler numbers the sets from 1: MIPS I to V, then MIPS32, MIPS32 release 2, MIPS64
/// and MIPS64 release 2.
struct instruction_set_level {
  int level;
  int revision;
};

constexpr instruction_set_level levels[] = {{1, 0},  {2, 0},  {3, 0},  {4, 0}, {5, 0},
                                            {32, 1}, {32, 2}, {64, 1}, {64, 2}};

}  // namespace

std::optional<processor> find_processor(std::string_view name) {
  const mips_cpu_info *row = mips_cpu_info_from_name(name);
  if (!row) return std::nullopt;
  const std::string_view set = mips_cpu_info_from_isa(row->isa)->name;
  const std::string_view own = row->name;
  return processor{
      .name = own,
      .level = levels[row->isa - 1].level,
      .revision = levels[row->isa - 1].revision,
      .instruction_set = set,
      // The compiler proper knows this one by name, with the instructions of its own.
      .compiler_cpu = own == "octeon" ? own : set,
      .extensions = row->flags,
  };
}
