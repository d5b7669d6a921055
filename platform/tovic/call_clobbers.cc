#include "platform/tovic/call_clobbers.h"

#include "platform/tovic/assembly_line.h"
#include "platform/tovic/function_code.h"

#include <algorithm>

namespace {

constexpr unsigned first_float_register = 32, hi_register = 64, lo_register = 65;

}  // namespace

register_mask registers_calls_clobber(target_abi abi) {
  register_mask clobbered;
  // $at, the results, the arguments and the temporaries, $k0 and $k1, and $ra; the saved
  // registers, $gp, $sp and $fp are kept (under o32 the caller restores $gp itself).
  for (unsigned n = 1; n <= 15; ++n) clobbered.set(n);
  for (unsigned n = 24; n <= 27; ++n) clobbered.set(n);
  clobbered.set(31);
  clobbered.set(hi_register);
  clobbered.set(lo_register);
  for (unsigned f = 0; f < 32; ++f) {
    const bool kept = abi == target_abi::o32   ? f >= 20
                      : abi == target_abi::n32 ? f >= 20 && f % 2 == 0
                                               : f >= 24;
    if (!kept) clobbered.set(first_float_register + f);
  }
  return clobbered;
}

namespace {

/// The call whose delay slot the label at `line` lies in, where the text fills the slot itself.
std::optional<size_t> call_before_slot(std::span<const std::string_view> lines, size_t line) {
  for (size_t i = std::min(line, lines.size()); i-- > 0;) {
    const assembly_line before = read_assembly_line(lines[i]);
    if (before.kind == line_kind::directive && (before.word == ".ent" || before.word == ".end"))
      return std::nullopt;
    if (before.kind != line_kind::instruction) continue;
    if (!is_linking(before.word) || after_delay_slot(lines, i) == i) return std::nullopt;
    return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<call_cut> end_before_call(std::span<const std::string_view> lines, size_t from,
                                        size_t to, bool calls_are_macros) {
  if (call_before_slot(lines, from)) return call_cut{next_instruction(lines, from)};
  for (size_t i = from + 1; i < to && i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind == line_kind::directive && line.word == ".end") break;
    if (line.kind != line_kind::instruction || !is_linking(line.word)) continue;
    if (after_delay_slot(lines, i) == i) {
      // The assembler fills the delay slot: a call of one instruction keeps it last.
      if (calls_are_macros || i + 1 >= lines.size()) return call_cut{i};
      return call_cut{i + 1, true};
    }
    const size_t slot = next_instruction(lines, i);
    if (slot < to) return call_cut{slot};
    // The range ends within the delay slot: the call is covered, the slot is not.
  }
  return std::nullopt;
}

bool makes_shared_code(std::span<const std::string_view> lines) {
  return std::ranges::any_of(lines, [](std::string_view text) {
    const assembly_line line = read_assembly_line(text);
    return line.kind == line_kind::directive && line.word == ".abicalls";
  });
}
