#include "platform/tovic/unneeded_bits.h"

#include "platform/tovic/intermediate_line.h"

#include "pallum/text.h"

#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr uint64_t all_bits(unsigned width) {
  return width >= 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
}

/// The bits up to the highest one of `bits`: what an addition's or multiplication's operands
/// must give for those bits of the result.
constexpr uint64_t up_to_highest(uint64_t bits) {
  return bits == 0 ? 0 : all_bits(64 - unsigned(std::countl_zero(bits)));
}

/// "i37" gives 37; nothing for a type that is not an integer of at most 64 bits.
std::optional<unsigned> integer_width(std::string_view type) {
  if (!consume(type, 'i')) return std::nullopt;
  std::optional<uint64_t> width = consume_number(type);
  if (!width || !type.empty() || *width == 0 || *width > 64) return std::nullopt;
  return unsigned(*width);
}

/// The operands of a statement, split at the commas outside brackets, before its attachments
/// (", !dbg !7").
std::vector<std::string_view> operand_texts(std::string_view rest) {
  return split_at_commas(rest.substr(0, std::min(rest.find(", !"), rest.size())));
}

/// The last word of an operand ("nsw i64 %a" gives "%a").
std::string_view last_word(std::string_view text) {
  const size_t space = text.rfind(' ');
  return space == std::string_view::npos ? text : text.substr(space + 1);
}

/// The word before the last ("nsw i64 %a" gives "i64").
std::string_view type_word(std::string_view text) {
  const size_t space = text.rfind(' ');
  if (space == std::string_view::npos) return {};
  text = text.substr(0, space);
  return last_word(text);
}

std::optional<uint64_t> constant_value(std::string_view text) {
  const bool negative = consume(text, '-');
  std::optional<uint64_t> value = consume_number(text);
  if (!value || !text.empty()) return std::nullopt;
  return negative ? uint64_t(0) - *value : *value;
}

/// An operation that the text reads: which values it is computed from, and how the bits needed
/// of its result come to be needed of them.
struct operation {
  enum class kind {
    bitwise,
    arithmetic,
    shift_left,
    shift_right,
    shift_right_signed,
    extension,
    signed_extension,
    passing
  };
  kind how = kind::passing;
  unsigned width = 0;                     ///< Of the result.
  unsigned source_width = 0;              ///< Of the operands that give its bits.
  std::vector<std::string_view> sources;  ///< Values that give its bits.
  std::optional<uint64_t> constant;       ///< A constant operand of a mask or a shift.
  bool masks = false;                     ///< An `and` with a constant.
  std::string_view condition;             ///< A selection's, which is needed whole.
};

std::optional<operation> read_operation(const instruction_line &line) {
  const std::string_view op = line.operation;
  std::vector<std::string_view> operands = operand_texts(line.rest);
  operation read;
  auto add_source = [&](std::string_view text) {
    const std::string_view word = last_word(text);
    if (word.starts_with('%')) {
      read.sources.push_back(word);
    } else if (std::optional<uint64_t> value = constant_value(word)) {
      read.constant = value;
    }
  };
  if (op == "add" || op == "sub" || op == "mul" || op == "and" || op == "or" || op == "xor" ||
      op == "shl" || op == "lshr" || op == "ashr") {
    if (operands.size() != 2) return std::nullopt;
    std::optional<unsigned> width = integer_width(type_word(operands[0]));
    if (!width) return std::nullopt;
    read.width = read.source_width = *width;
    add_source(operands[0]);
    const bool shift = op == "shl" || op == "lshr" || op == "ashr";
    if (shift) {
      // The amount is needed whole; only the shifted value gives the result's bits.
      std::optional<uint64_t> amount = constant_value(last_word(operands[1]));
      if (!amount || *amount >= *width) return std::nullopt;
      read.constant = amount;
    } else {
      add_source(operands[1]);
    }
    read.how = op == "shl"                                ? operation::kind::shift_left
               : op == "lshr"                             ? operation::kind::shift_right
               : op == "ashr"                             ? operation::kind::shift_right_signed
               : op == "and" || op == "or" || op == "xor" ? operation::kind::bitwise
                                                          : operation::kind::arithmetic;
    read.masks = op == "and" && read.constant;
    return read;
  }
  if (op == "zext" || op == "sext" || op == "trunc") {
    if (operands.size() != 1) return std::nullopt;
    const size_t to = operands[0].rfind(" to ");
    if (to == std::string_view::npos) return std::nullopt;
    const std::string_view from = operands[0].substr(0, to);
    std::optional<unsigned> width = integer_width(trim(operands[0].substr(to + 4)));
    std::optional<unsigned> source_width = integer_width(type_word(from));
    if (!width || !source_width) return std::nullopt;
    read.width = *width;
    read.source_width = *source_width;
    add_source(from);
    read.how = op == "sext" ? operation::kind::signed_extension : operation::kind::extension;
    return read;
  }
  if (op == "phi") {
    if (operands.empty()) return std::nullopt;
    // "i64 [ %a, %b ]" first, then "[ 0, %c ]".
    const size_t open = operands[0].find('[');
    if (open == std::string_view::npos) return std::nullopt;
    std::optional<unsigned> width = integer_width(trim(operands[0].substr(0, open)));
    if (!width) return std::nullopt;
    read.width = read.source_width = *width;
    for (std::string_view incoming : operands) {
      const size_t bracket = incoming.find('[');
      if (bracket == std::string_view::npos) return std::nullopt;
      const std::string_view value = trim(incoming.substr(bracket + 1));
      add_source(value.substr(0, std::min(value.find(','), value.size())));
    }
    read.constant.reset();
    return read;
  }
  if (op == "select") {
    if (operands.size() != 3) return std::nullopt;
    std::optional<unsigned> width = integer_width(type_word(operands[1]));
    if (!width) return std::nullopt;
    read.width = read.source_width = *width;
    add_source(operands[1]);
    add_source(operands[2]);
    read.constant.reset();
    read.condition = last_word(operands[0]);
    return read;
  }
  if (op == "freeze") {
    if (operands.size() != 1) return std::nullopt;
    std::optional<unsigned> width = integer_width(type_word(operands[0]));
    if (!width) return std::nullopt;
    read.width = read.source_width = *width;
    add_source(operands[0]);
    return read;
  }
  return std::nullopt;
}

/// The bits of its sources that an operation needs for the bits `needed` of its result.
uint64_t needed_of_sources(const operation &op, uint64_t needed) {
  const uint64_t source_bits = all_bits(op.source_width);
  switch (op.how) {
  case operation::kind::bitwise: return needed & source_bits;
  case operation::kind::arithmetic: return up_to_highest(needed) & source_bits;
  case operation::kind::shift_left: return (needed >> *op.constant) & source_bits;
  case operation::kind::shift_right: return (needed << *op.constant) & source_bits;
  case operation::kind::shift_right_signed: {
    const uint64_t shifted = (needed << *op.constant) & source_bits;
    const uint64_t copies = all_bits(op.width) & ~(all_bits(op.width) >> *op.constant);
    return (needed & copies) ? shifted | (uint64_t(1) << (op.width - 1)) : shifted;
  }
  case operation::kind::extension: return needed & source_bits;
  case operation::kind::signed_extension:
    return (needed & ~source_bits) ? (needed & source_bits) | (uint64_t(1) << (op.source_width - 1))
                                   : needed & source_bits;
  case operation::kind::passing: return needed & source_bits;
  }
  return source_bits;
}

/// One function's values: the bits of each that its statements need, and how each is made.
class function_bits {
public:
  function_bits(std::string_view define, const std::vector<std::string_view> &body) {
    for (std::string_view parameter : parameter_texts(define)) {
      const size_t last = parameter.rfind(' ');
      if (last == std::string_view::npos) continue;
      const std::string_view name = value_name(parameter.substr(last + 1));
      if (std::optional<unsigned> width = integer_width(parameter.substr(0, parameter.find(' '))))
        if (!name.empty()) arguments_[name] = *width;
    }
    for (std::string_view line : body) {
      // A marker for the debugger makes no code, and the order of a value's uses is none.
      if (line.find("@llvm.dbg.") != std::string_view::npos ||
          trim_left(line).starts_with("uselistorder"))
        continue;
      const instruction_line instruction = read_instruction(line);
      std::optional<operation> op =
          instruction.result.empty() ? std::nullopt : read_operation(instruction);
      if (op) {
        if (op->condition.starts_with('%')) needed_[op->condition] = ~uint64_t(0);
        operations_[instruction.result] = *op;
        continue;
      }
      need_every_value_named(line, instruction);
    }
    settle();
  }

  /// Whether `value`, given for a variable of `width` bits, has bits that nothing needs and
  /// is made by an operation that may have been reshaped for them, or from one.
  bool partly_needed(std::string_view value, unsigned width) const {
    if (auto argument = arguments_.find(value); argument != arguments_.end())
      return argument->second == width && unneeded(value, width) != 0;
    auto found = operations_.find(value);
    if (found == operations_.end() || found->second.width != width) return false;
    if (unneeded(value, width) == 0) return false;
    std::set<std::string_view> seen;
    return made_by_reshaped(value, seen);
  }

private:
  /// A statement that is not followed bit by bit needs every value that it names.
  void need_every_value_named(std::string_view line, const instruction_line &instruction) {
    // The defining name of a line is no use of it.
    const size_t start =
        instruction.result.empty() ? 0 : size_t(instruction.rest.data() - line.data());
    line = line.substr(0, std::min(line.find(", !"), line.size()));
    for (size_t at = line.find('%', start); at != std::string_view::npos;
         at = line.find('%', at + 1)) {
      const std::string_view name = value_name(line.substr(at));
      if (!name.empty()) needed_[name] = ~uint64_t(0);
    }
  }

  /// Carries the bits needed of each result to its sources until nothing changes; a value
  /// needed round a loop needs no more than it did at the last pass.
  void settle() {
    for (bool changed = true; changed;) {
      changed = false;
      for (const auto &[name, op] : operations_) {
        auto needed = needed_.find(name);
        if (needed == needed_.end() || needed->second == 0) continue;
        const uint64_t of_sources = needed_of_sources(op, needed->second & all_bits(op.width));
        for (std::string_view source : op.sources) {
          uint64_t &bits = needed_[source];
          if ((bits | of_sources) != bits) {
            bits |= of_sources;
            changed = true;
          }
        }
      }
    }
  }

  uint64_t unneeded(std::string_view value, unsigned width) const {
    auto needed = needed_.find(value);
    return all_bits(width) & ~(needed == needed_.end() ? 0 : needed->second);
  }

  /// Whether an operation has the shape that the optimizer leaves where it has taken away
  /// what gave bits of the result that nothing needs: zeros among those bits from a shift, a
  /// zero extension (which may have been a signed one) or a mask that keeps none of them.
  bool may_have_been_reshaped(std::string_view value, const operation &op) const {
    const uint64_t unneeded_bits = unneeded(value, op.width);
    const uint64_t bits = all_bits(op.width);
    switch (op.how) {
    case operation::kind::shift_left: return (all_bits(*op.constant) & unneeded_bits) != 0;
    case operation::kind::shift_right: return (bits & ~(bits >> *op.constant) & unneeded_bits) != 0;
    case operation::kind::extension:
      return op.width > op.source_width && (bits & ~all_bits(op.source_width) & unneeded_bits) != 0;
    case operation::kind::bitwise:
      return op.masks && (~*op.constant & unneeded_bits) != 0 &&
             (*op.constant & unneeded_bits) == 0;
    default: return false;
    }
  }

  bool made_by_reshaped(std::string_view value, std::set<std::string_view> &seen) const {
    if (!seen.insert(value).second) return false;
    auto found = operations_.find(value);
    if (found == operations_.end()) return false;
    if (may_have_been_reshaped(value, found->second)) return true;
    for (std::string_view source : found->second.sources)
      if (made_by_reshaped(source, seen)) return true;
    return false;
  }

  std::map<std::string_view, unsigned, std::less<>> arguments_;  ///< Their widths.
  std::map<std::string_view, operation, std::less<>> operations_;
  std::map<std::string_view, uint64_t, std::less<>> needed_;
};

/// The width of the value that a description gives the variable, or a part of it, by: all of a
/// variable, one fragment, or something computed of the value (its sum with a constant, where the
/// optimizer has taken away an unused variable's own instruction), which any bit of it may change.
std::optional<unsigned> described_width(std::string_view line, const debugger_value &value) {
  const std::string_view before = line.substr(0, size_t(value.value.data() - line.data()));
  return integer_width(last_word(trim_right(before)));
}

/// The variables that are parameters, by their number ("!12").
std::map<std::string_view, parameter_variable> parameter_variables(std::string_view module_text) {
  std::map<std::string_view, parameter_variable> variables;
  for (std::string_view rest = module_text; !rest.empty();) {
    const std::string_view line = next_line(rest);
    if (std::optional<parameter_variable> variable = read_parameter_variable(line))
      variables[line.substr(0, line.find(' '))] = *variable;
  }
  return variables;
}

void rewrite_function(std::string_view define, const std::vector<std::string_view> &body,
                      const std::map<std::string_view, parameter_variable> &parameters,
                      std::string &result) {
  const function_bits bits(define, body);
  const std::string_view description = function_description(define);
  const std::vector<std::string_view> arguments = parameter_names(define);
  // Whether `value` is the argument of the function's own parameter `variable`.
  auto own_argument = [&](std::string_view variable, std::string_view value) {
    auto parameter = parameters.find(variable);
    return parameter != parameters.end() && !description.empty() &&
           parameter->second.scope == description &&
           parameter->second.argument <= arguments.size() &&
           arguments[parameter->second.argument - 1] == value;
  };
  // A parameter's first value is its own argument, which it holds whole whatever is read of
  // it.  Another variable described by an argument may be what is left of a value whose
  // unneeded bits were taken away (`r = x | (y << 16)` become `x`); so may a parameter described
  // by its argument again where the source gives it a new value (`x = x | (y << 16)`), and the
  // parameter of a function inlined here described by the caller's argument.
  std::set<std::string_view> described;
  for (std::string_view line : body) {
    std::optional<debugger_value> value = read_debugger_value(line);
    const bool first = value && described.insert(value->variable).second;
    std::optional<unsigned> width =
        value && !value->value.empty() ? described_width(line, *value) : std::nullopt;
    const bool own = first && own_argument(value->variable, value->value);
    if (width && !own && bits.partly_needed(value->value, *width)) {
      const size_t at = size_t(value->value.data() - line.data());
      result += concat(line.substr(0, at), "undef", line.substr(at + value->value.size()), "\n");
      continue;
    }
    result += line;
    result += '\n';
  }
}

}  // namespace

std::string without_partly_needed_values(std::string_view module_text) {
  const std::map<std::string_view, parameter_variable> parameters =
      parameter_variables(module_text);
  return with_bodies_rewritten(
      module_text,
      [&](std::string_view define, const std::vector<std::string_view> &body, std::string &result) {
        rewrite_function(define, body, parameters, result);
      },
      [](std::string_view) { return true; });
}
