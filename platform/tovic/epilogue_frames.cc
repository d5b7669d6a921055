#include "platform/tovic/epilogue_frames.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/intermediate_line.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr unsigned stack_pointer = 29, frame_pointer = 30, return_address = 31;

/// The rules in force at a point of a function: where its frame is found, and where each saved
/// register lies from the frame's address.
struct frame_rules {
  unsigned frame_register = stack_pointer;
  long frame_size = 0;
  std::map<unsigned, long> saved;
};

/// Applies one of the compiler's rules; false for one that this does not follow.
bool apply_rule(const assembly_line &line, frame_rules &rules) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  auto register_at = [&](size_t i) -> std::optional<unsigned> {
    std::optional<long> n = i < operands.size() ? signed_number(operands[i]) : std::nullopt;
    return n && *n >= 0 ? std::optional(unsigned(*n)) : std::nullopt;
  };
  auto number_at = [&](size_t i) {
    return i < operands.size() ? signed_number(operands[i]) : std::nullopt;
  };
  // The personality routine and the table of call sites do not change where anything lies.
  if (line.word == ".cfi_startproc" || line.word == ".cfi_endproc" ||
      line.word == ".cfi_sections" || line.word == ".cfi_personality" || line.word == ".cfi_lsda")
    return true;
  if (line.word == ".cfi_def_cfa_offset" && number_at(0)) {
    rules.frame_size = *number_at(0);
    return true;
  }
  if (line.word == ".cfi_def_cfa_register" && register_at(0)) {
    rules.frame_register = *register_at(0);
    return true;
  }
  if (line.word == ".cfi_def_cfa" && register_at(0) && number_at(1)) {
    rules.frame_register = *register_at(0);
    rules.frame_size = *number_at(1);
    return true;
  }
  if (line.word == ".cfi_offset" && register_at(0) && number_at(1)) {
    rules.saved[*register_at(0)] = *number_at(1);
    return true;
  }
  return false;
}

bool is_load(std::string_view mnemonic) {
  return mnemonic == "lw" || mnemonic == "ld" || mnemonic == "lwc1" || mnemonic == "ldc1";
}

/// The register that an instruction writes (its first operand), if any.
std::optional<unsigned> written_register(const assembly_line &line) {
  const bool store = line.word.starts_with('s') && contains(line.operands, '(');
  if (store || is_branch_or_jump(line.word)) return std::nullopt;
  const std::vector<std::string_view> operands = split_operands(line.operands);
  return operands.empty() ? std::nullopt : register_operand(operands[0]);
}

/// A memory operand `OFFSET(BASE)`: the base register and the offset.
std::optional<std::pair<unsigned, long>> memory_operand(std::string_view operand) {
  const size_t open = operand.find('(');
  if (open == std::string_view::npos || !operand.ends_with(')')) return std::nullopt;
  std::optional<unsigned> base =
      register_operand(operand.substr(open + 1, operand.size() - open - 2));
  std::optional<long> offset =
      open == 0 ? std::optional(0L) : signed_number(operand.substr(0, open));
  if (!base || !offset) return std::nullopt;
  return std::pair(*base, *offset);
}

bool is_move(const assembly_line &line, unsigned to, unsigned from) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (line.word == "move")
    return operands.size() == 2 && register_operand(operands[0]) == to &&
           register_operand(operands[1]) == from;
  return (line.word == "or" || line.word == "addu" || line.word == "daddu") &&
         operands.size() == 3 && register_operand(operands[0]) == to &&
         register_operand(operands[1]) == from && register_operand(operands[2]) == 0u;
}

/// What a register holds in the epilogue: a register's value at an earlier point plus a number,
/// or a number alone (the code of a frame over 32 KB builds the addresses of its slots and its
/// size in a scratch register).
struct known_value {
  std::optional<unsigned> base;
  long number = 0;
};
/// The registers written in the epilogue so far whose value is known.
using known_values = std::map<unsigned, known_value>;

known_value value_of(std::string_view operand, const known_values &known) {
  const std::optional<unsigned> r = register_operand(operand);
  if (!r) return {};
  if (*r == 0) return {std::nullopt, 0};
  if (auto value = known.find(*r); value != known.end()) return value->second;
  return {r, 0};
}

/// The value an instruction puts in its first operand, if it is one of those that build a number
/// or an address (`lui`, `ori`, `addiu`, `addu`).
std::optional<known_value> value_written(const assembly_line &line, const known_values &known) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (line.word == "lui" && operands.size() == 2) {
    const std::optional<long> high = signed_number(operands[1]);
    if (!high || *high < 0) return std::nullopt;
    return known_value{std::nullopt, *high << 16};
  }
  if (operands.size() != 3 || !register_operand(operands[1])) return std::nullopt;
  const known_value from = value_of(operands[1], known);
  if (line.word == "ori" || line.word == "addiu" || line.word == "daddiu") {
    const std::optional<long> immediate = signed_number(operands[2]);
    if (!immediate || (line.word == "ori" && from.base)) return std::nullopt;
    return known_value{from.base,
                       line.word == "ori" ? from.number | *immediate : from.number + *immediate};
  }
  if ((line.word == "addu" || line.word == "daddu") && register_operand(operands[2])) {
    const known_value other = value_of(operands[2], known);
    if (from.base && other.base) return std::nullopt;
    return known_value{from.base ? from.base : other.base, from.number + other.number};
  }
  return std::nullopt;
}

/// Whether the instruction frees a frame of `size` bytes: `addiu $sp,$sp,SIZE`, or, for a
/// frame too large for that, `addu $sp,$sp,$r` with SIZE in $r.
bool frees_frame(const assembly_line &line, long size, const known_values &known) {
  const std::optional<known_value> value = value_written(line, known);
  return value && value->base == stack_pointer && value->number == size;
}

bool is_return(const assembly_line &line) {
  return line.word == "jr" && register_operand(line.operands) == return_address;
}

class epilogue_rules {
public:
  explicit epilogue_rules(std::string_view text) : lines_(lines_of(text)) {}

  std::string run(std::string_view text) {
    for (size_t i = 0; i < lines_.size(); ++i)
      if (read_assembly_line(lines_[i]).word == ".cfi_startproc") i = function(i);
    if (after_.empty()) return std::string(text);
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
      out += concat(lines_[i], "\n");
      if (auto added = after_.find(i); added != after_.end()) out += added->second;
    }
    if (!text.ends_with('\n')) out.pop_back();
    return out;
  }

private:
  /// Follows one function from its `.cfi_startproc`, and gives the line of its end.
  size_t function(size_t first) {
    frame_rules rules;
    std::string_view name;
    size_t straight_from = first + 1;  // where the straight code before a line began
    std::map<size_t, std::string> added;
    size_t last = first + 1;
    for (; last < lines_.size(); ++last) {
      const assembly_line line = read_assembly_line(lines_[last]);
      if (line.word == ".cfi_endproc") break;
      if (line.kind == line_kind::directive && line.word.starts_with(".cfi_")) {
        if (!apply_rule(line, rules)) return skip_to_end(last);
        straight_from = last + 1;
      } else if (line.kind == line_kind::directive && line.word == ".ent") {
        name = trim(line.operands);
      } else if (line.kind == line_kind::label) {
        if (is_branch_target(label_name(line.text), name)) straight_from = last + 1;
      } else if (line.kind == line_kind::instruction) {
        if (is_return(line)) epilogue(straight_from, last, rules, added);
        if (is_branch_or_jump(line.word)) straight_from = last + 1;
      }
    }
    for (auto &[at, text] : added) after_[at] += text;
    return last;
  }

  size_t skip_to_end(size_t from) {
    while (from < lines_.size() && read_assembly_line(lines_[from]).word != ".cfi_endproc") ++from;
    return from;
  }

  /// The rules of the epilogue that runs from `first` to the return at `ret`, if it is one that
  /// this follows.
  void epilogue(size_t first, size_t ret, frame_rules rules, std::map<size_t, std::string> &added) {
    std::map<size_t, std::string> rules_after;
    known_values known;
    for (size_t i = first; i < ret; ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind != line_kind::instruction) continue;
      const std::optional<unsigned> written = written_register(line);
      const known_values before = known;
      if (written) {
        if (std::optional<known_value> value = value_written(line, before))
          known[*written] = *value;
        else
          known.erase(*written);
        // A value built on a register holds no more once that register is written.
        std::erase_if(known, [&](const auto &entry) { return entry.second.base == *written; });
      }
      if (is_move(line, stack_pointer, frame_pointer)) {
        if (rules.frame_register != frame_pointer) return;
        rules.frame_register = stack_pointer;
        rules_after[i] = concat("\t.cfi_def_cfa_register ", std::to_string(stack_pointer), "\n");
      } else if (is_load(line.word) && written) {
        const std::vector<std::string_view> operands = split_operands(line.operands);
        auto slot = operands.size() == 2 ? memory_operand(operands[1]) : std::nullopt;
        if (auto address = slot ? before.find(slot->first) : before.end(); address != before.end())
          slot = address->second.base
                     ? std::optional(
                           std::pair(*address->second.base, address->second.number + slot->second))
                     : std::nullopt;
        auto saved = rules.saved.find(*written);
        if (saved != rules.saved.end() && slot && slot->first == rules.frame_register &&
            slot->second == rules.frame_size + saved->second) {
          if (*written == rules.frame_register) return;
          rules.saved.erase(saved);
          rules_after[i] = concat("\t.cfi_restore ", std::to_string(*written), "\n");
        } else if (*written == stack_pointer || *written == rules.frame_register) {
          return;
        }
      } else if (written == stack_pointer && rules.frame_register == stack_pointer) {
        if (!frees_frame(line, rules.frame_size, before)) return;
        rules.frame_size = 0;
        rules_after[i] = "\t.cfi_def_cfa_offset 0\n";
      } else if (written == rules.frame_register) {
        return;
      }
    }
    if (rules_after.empty()) return;
    rules_after.begin()->second.insert(0, "\t.cfi_remember_state\n");
    if (const std::optional<size_t> slot = next_instruction(ret + 1);
        slot && next_instruction(*slot + 1))
      rules_after[*slot] += "\t.cfi_restore_state\n";
    else
      rules_after.begin()->second.erase(0, std::string_view("\t.cfi_remember_state\n").size());
    for (auto &[at, text] : rules_after) added[at] += text;
  }

  /// The next instruction of the function from `from`, if there is one before its end.
  std::optional<size_t> next_instruction(size_t from) const {
    for (size_t i = from; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (line.word == ".cfi_endproc") return std::nullopt;
      if (line.kind == line_kind::instruction) return i;
    }
    return std::nullopt;
  }

  std::vector<std::string_view> lines_;
  std::map<size_t, std::string> after_;  ///< What is written after each line.
};

}  // namespace

std::string with_epilogue_frame_rules(std::string_view text) {
  return epilogue_rules(text).run(text);
}
