/*
 * Copies an assembly text line by line while it gathers, for the current function, the `sdc1`
 * stores to the stack and the size of the frame. At the first floating-point `.cfi_offset` it
 * reads the whole run of such directives ahead and compares it with the gathered stores. Where the
 * two agree, one rule for each store takes the place of the pairs; otherwise the lines pass
 * through unchanged. The gathered state is dropped at the start and end of each function.
 */
#include "platform/tovic/float_save_frames.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/intermediate_line.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// These are DWARF numbers, where the floating-point registers follow the 32 general ones: $f20 is
// 52.
constexpr unsigned stack_pointer = 29, first_float_register = 32;

/// A rule `.cfi_offset R, OFFSET` for a floating-point register R: R and OFFSET.
std::optional<std::pair<unsigned, long>> float_rule(const assembly_line &line) {
  if (line.kind != line_kind::directive || line.word != ".cfi_offset") return std::nullopt;
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (operands.size() != 2) return std::nullopt;
  const std::optional<long> number = signed_number(operands[0]),
                            offset = signed_number(operands[1]);
  if (!number || !offset || *number < long(first_float_register) ||
      *number >= long(first_float_register + 32))
    return std::nullopt;
  return std::pair(unsigned(*number), *offset);
}

/// A store `sdc1 $fN, X($sp)`: the register's DWARF number and X.
std::optional<std::pair<unsigned, long>> float_save(const assembly_line &line) {
  if (line.kind != line_kind::instruction || line.word != "sdc1") return std::nullopt;
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (operands.size() != 2) return std::nullopt;
  const std::optional<unsigned> saved = register_operand(operands[0]);
  const size_t open = operands[1].find('(');
  if (!saved || *saved < first_float_register || open == std::string_view::npos ||
      !operands[1].ends_with(')'))
    return std::nullopt;
  const std::string_view base = operands[1].substr(open + 1, operands[1].size() - open - 2);
  // An address with no number before the parenthesis, `($sp)`, means offset 0.
  const std::optional<long> offset =
      open == 0 ? std::optional(0L) : signed_number(operands[1].substr(0, open));
  // A base that does not read as a register is an empty optional, which also differs from 29, so
  // it is refused here too.
  if (register_operand(base) != stack_pointer || !offset) return std::nullopt;
  return std::pair(*saved, *offset);
}

}  // namespace

std::string with_float_save_rules(std::string_view text) {
  const std::vector<std::string_view> lines = lines_of(text);
  std::string out;
  // The frame's size, while the frame is found by $sp.
  bool found_by_sp = false;
  long frame_size = 0;
  std::vector<std::pair<unsigned, long>> saves;
  for (size_t i = 0; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.word == ".cfi_startproc" || line.word == ".cfi_endproc") {
      found_by_sp = true;
      frame_size = 0;
      saves.clear();
    } else if (line.word == ".cfi_def_cfa_offset") {
      const std::optional<long> size = signed_number(line.operands);
      found_by_sp = size.has_value();
      frame_size = size.value_or(0);
    } else if (line.kind == line_kind::directive && line.word.starts_with(".cfi_def_cfa")) {
      // `.cfi_def_cfa_offset` was taken above, so this is a directive such as
      // `.cfi_def_cfa_register`. Once another register may define the frame, X($sp) can't be
      // turned into a rule's offset by the frame's size alone.
      found_by_sp = false;
    } else if (std::optional<std::pair<unsigned, long>> save = float_save(line)) {
      saves.push_back(*save);
    } else if (float_rule(line)) {
      // The block of rules that follows the saves: two for each save, for the register the
      // store names and the next one, one in its slot's each word.
      std::vector<std::pair<unsigned, long>> rules;
      size_t end = i;
      for (; end < lines.size(); ++end) {
        const assembly_line rule = read_assembly_line(lines[end]);
        if (rule.kind != line_kind::directive || rule.word != ".cfi_offset") break;
        if (std::optional<std::pair<unsigned, long>> found = float_rule(rule))
          rules.push_back(*found);
      }
      bool paired = found_by_sp && rules.size() == 2 * saves.size() && !saves.empty();
      for (const auto &[saved, offset] : saves) {
        // A store names its slot from $sp, a rule from the top of the frame. With a frame of 32
        // bytes, `sdc1 $f20, 24($sp)` gives 24 - 32 = -8, so the pair sought is 52 and 53 at -8
        // and -4.
        const long slot = offset - frame_size;
        auto has = [&](unsigned r, long at) {
          return std::find(rules.begin(), rules.end(), std::pair(r, at)) != rules.end();
        };
        // Either register of the pair may be the one at the lower address, as that depends on the
        // byte order.
        paired = paired && ((has(saved, slot) && has(saved + 1, slot + 4)) ||
                            (has(saved + 1, slot) && has(saved, slot + 4)));
        if (!paired) break;
      }
      if (paired) {
        for (const auto &[saved, offset] : saves)
          out += concat("\t.cfi_offset ", std::to_string(saved), ", ",
                        std::to_string(offset - frame_size), "\n");
        // Rules for general registers within the run are kept, after the new ones.
        for (; i < end; ++i)
          if (!float_rule(read_assembly_line(lines[i]))) out += concat(lines[i], "\n");
        // The loop's own increment then lands on the first line past the run.
        --i;
        saves.clear();
        continue;
      }
      // With no saves left, the remaining rules of a run that did not pair can't pair either, so
      // the run is copied whole.
      saves.clear();
    }
    out += concat(lines[i], "\n");
  }
  if (!text.ends_with('\n') && !out.empty()) out.pop_back();
  return out;
}
