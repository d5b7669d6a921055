#include "platform/tovic/intermediate_text.h"

#include "platform/tovic/function_code.h"
#include "platform/tovic/intermediate_line.h"

#include "pallum/text.h"

#include <map>
#include <set>
#include <vector>

namespace {

/// Whether a statement of a function's body calls something (a function or one of the
/// compiler's own operations, which may be made a call) other than the debugger's markers.
bool is_call(std::string_view line) {
  std::string_view text = trim(line);
  if (const std::string_view result = value_name(text); !result.empty()) {
    text.remove_prefix(result.size());
    if (!consume(text, " = ")) return false;
  }
  for (std::string_view kind : {"tail ", "musttail ", "notail "})
    if (text.starts_with(kind)) text.remove_prefix(kind.size());
  if (!text.starts_with("call ") && !text.starts_with("invoke ")) return false;
  return text.find(" @llvm.dbg.") == std::string_view::npos;
}

/// The type of a conversion's result when it is 64-bit integers, one or a vector of them
/// (" double %x to i64, !dbg !7" gives "i64"); empty otherwise.
std::string_view converted_to_i64(const instruction_line &instruction) {
  if (instruction.operation != "fptosi" && instruction.operation != "fptoui") return {};
  const size_t to = instruction.rest.rfind(" to ");
  if (to == std::string_view::npos) return {};
  std::string_view type = instruction.rest.substr(to + 4);
  type = type.substr(0, std::min(type.find(','), type.size()));
  if (type == "i64") return type;
  std::string_view vector = type;
  if (consume(vector, '<') && vector.ends_with(" x i64>")) return type;
  return {};
}

/// "uselistorder void (i32)* asm sideeffect ...": the reader takes no inline assembly there.
bool orders_inline_assembly_uses(std::string_view line) {
  line = trim_left(line);
  if (!consume(line, "uselistorder ")) return false;
  const size_t assembly = line.find(" asm ");
  return assembly != std::string_view::npos && line.find('"') > assembly;
}

/// Whether the use of `name` at `position` of `line` only stores the whole value, which the code
/// generator does right, or describes it for the debugger, which makes no code.
bool is_harmless_use(std::string_view line, size_t position, std::string_view name) {
  const std::string_view before = line.substr(0, position);
  if (before.ends_with("metadata i64 ")) return true;
  if (trim_left(before) != "store i64 " && trim_left(before) != "store volatile i64 ") return false;
  return line.substr(position + name.size()).starts_with(',');
}

struct conversion {
  std::string_view type;
  bool needs_freeze = false;
};

/// Marks each conversion that the body uses otherwise than by storing it whole.
void find_narrowing_uses(const std::vector<std::string_view> &body,
                         std::map<std::string_view, conversion, std::less<>> &conversions) {
  for (std::string_view line : body) {
    if (trim_left(line).starts_with("uselistorder")) continue;
    const instruction_line instruction = read_instruction(line);
    // The defining name of a line is no use of it.
    const size_t start = instruction.result.empty() ? 0 : line.size() - instruction.rest.size();
    for (size_t at = line.find('%', start); at != std::string_view::npos;
         at = line.find('%', at + 1)) {
      const std::string_view name = value_name(line.substr(at));
      auto found = conversions.find(name);
      if (found != conversions.end() && !is_harmless_use(line, at, name))
        found->second.needs_freeze = true;
    }
  }
}

void prepare_function(const std::vector<std::string_view> &body, bool freeze, unsigned &frozen,
                      std::string &result) {
  std::map<std::string_view, conversion, std::less<>> conversions;
  for (std::string_view line : freeze ? body : std::vector<std::string_view>()) {
    const instruction_line instruction = read_instruction(line);
    const std::string_view type = converted_to_i64(instruction);
    if (!type.empty()) conversions[instruction.result] = {type};
  }
  if (!conversions.empty()) find_narrowing_uses(body, conversions);
  for (std::string_view line : body) {
    if (orders_inline_assembly_uses(line)) continue;
    const instruction_line instruction = read_instruction(line);
    auto found = conversions.find(instruction.result);
    if (!instruction.result.empty() && found != conversions.end() && found->second.needs_freeze) {
      const std::string name = concat("%frozen.conversion.", std::to_string(frozen++));
      result += concat(instruction.indent, name, " = ", instruction.operation, instruction.rest,
                       "\n", instruction.indent, instruction.result, " = freeze ",
                       found->second.type, " ", name, "\n");
      continue;
    }
    result += line;
    result += '\n';
  }
}

/// Whether the constant expression that opens at `open`, the "(" after "fptosi" or "fptoui",
/// gives 64-bit integers.
bool constant_converts_to_i64(std::string_view line, size_t open) {
  int depth = 0;
  for (size_t at = open; at < line.size(); ++at) {
    if (line[at] == '(') ++depth;
    if (line[at] == ')' && --depth == 0) {
      const std::string_view inside = line.substr(open, at - open);
      return inside.ends_with(" to i64") || inside.ends_with(" x i64>");
    }
  }
  return true;  // cut short: counted as the worst case
}

/// Where each parameter of a `define` line arrives, in the order of its parameters: the general
/// registers (by DWARF number), or past them the argument words on the stack (as origins from
/// `first_stack_argument` on); none for one in floating-point registers.  Argument slots are 4
/// bytes (`word_slots`, o32) or 8; a parameter whose type is not a plain number or pointer ends
/// the count, the places of those after it being unknown.
/// Without a floating-point unit (`soft_float`) a float, double or long double is passed as a
/// number is.
std::vector<std::vector<unsigned>> parameter_registers(std::string_view define, bool word_slots,
                                                       bool soft_float) {
  std::vector<std::vector<unsigned>> registers;
  const unsigned argument_registers = word_slots ? 4 : 8;
  unsigned slot = 0;
  const std::vector<std::string_view> parameters = parameter_texts(define);
  // Under o32 only the first two parameters, while none before them is an integer, come in
  // floating-point registers, and none of a function that takes further arguments (`...`): the
  // others take the general registers of their slots.
  bool floating_so_far = parameters.empty() || trim(parameters.back()) != "...";
  for (std::string_view parameter : parameters) {
    const std::string_view type = parameter.substr(0, parameter.find(' '));
    std::string_view bits = type;
    const uint64_t width = consume(bits, 'i') ? consume_number(bits).value_or(0) : 0;
    const bool integer =
        (width > 0 && width <= 64 && bits.empty()) || type == "ptr" ||
        (type.ends_with('*') && parameter.find(" byval") == std::string_view::npos);
    // Under n32 and n64 a long double takes two slots, the first even (the text pads before
    // one that would begin at an odd slot); o32 has none wider than a double.
    const bool wide = !word_slots && type == "fp128";
    const bool floating = type == "float" || type == "double" || wide;
    if (!integer && !floating) break;
    const unsigned slots = (word_slots && (type == "double" || width == 64)) || wide ? 2 : 1;
    if (slots == 2) slot += slot % 2;
    const bool in_general_registers =
        integer || soft_float || (word_slots && (!floating_so_far || registers.size() >= 2));
    floating_so_far = floating_so_far && floating;
    std::vector<unsigned> own;
    for (unsigned k = slot; k < slot + slots; ++k)
      if (k >= argument_registers)
        own.push_back(unsigned(first_stack_argument) + k - argument_registers);
      else if (in_general_registers)
        own.push_back(4 + k);  // $a0 is register 4
    registers.push_back(own);
    slot += slots;
  }
  return registers;
}

/// What a function's name is in its `define` line: "@f(" gives "f", `@"a b"(` gives "a b".
std::string_view defined_name(std::string_view define) {
  const size_t at = define.find(" @");
  if (at == std::string_view::npos) return {};
  std::string_view name = define.substr(at + 2);
  if (consume(name, '"')) return name.substr(0, name.find('"'));
  return name.substr(0, std::min(name.find('('), name.size()));
}

/// The operations that only move bits of their operands about: a value that they make of
/// arguments may lie in the argument registers themselves, in another order.
bool only_moves_bits(const instruction_line &instruction) {
  static const std::set<std::string_view> moves = {
      "or",    "and",     "shl",    "lshr", "ashr",   "zext",        "sext",
      "trunc", "bitcast", "select", "phi",  "freeze", "insertvalue", "extractvalue"};
  if (instruction.operation == "shl" || instruction.operation == "lshr" ||
      instruction.operation == "ashr") {
    // By a constant that is not a whole number of registers, every register is computed.
    std::string_view amount = instruction.rest.substr(0, instruction.rest.find(", !"));
    amount = trim(amount.substr(std::min(amount.rfind(',') + 1, amount.size())));
    std::optional<uint64_t> bits = consume_number(amount);
    return !bits || !amount.empty() || *bits % 32 == 0;
  }
  if (moves.contains(instruction.operation)) return true;
  if (instruction.operation != "call" && instruction.operation != "tail") return false;
  return instruction.rest.find("@llvm.fshl.") != std::string_view::npos ||
         instruction.rest.find("@llvm.fshr.") != std::string_view::npos;
}

/// One function's body: which of its values are arguments, and which are made from arguments
/// and constants by operations that only move bits.
class function_values {
public:
  function_values(const std::vector<std::string_view> &parameters,
                  const std::vector<std::string_view> &body) {
    for (std::string_view name : parameters)
      if (!name.empty()) arguments_.insert(name);
    for (std::string_view line : body) {
      const instruction_line instruction = read_instruction(line);
      if (!instruction.result.empty()) instructions_[instruction.result] = instruction;
    }
  }

  bool is_argument(std::string_view name) const { return arguments_.contains(name); }

  /// Whether the value named is made of arguments only by moving their bits; a value that
  /// depends on itself (round a loop) is counted as made so.
  bool rearranges_arguments(std::string_view name) const {
    std::set<std::string_view> seen;
    return made_of_arguments(name, seen, 0);
  }

private:
  bool made_of_arguments(std::string_view name, std::set<std::string_view> &seen, int depth) const {
    if (arguments_.contains(name) || !seen.insert(name).second) return true;
    auto found = instructions_.find(name);
    if (found == instructions_.end() || depth > 64 || !only_moves_bits(found->second)) return false;
    std::string_view operands = found->second.rest;
    operands = operands.substr(0, std::min(operands.find(", !"), operands.size()));
    bool any_argument = false;
    for (size_t at = operands.find('%'); at != std::string_view::npos;
         at = operands.find('%', at + 1)) {
      const std::string_view operand = value_name(operands.substr(at));
      // A block that a phi names is no value; nor is a type.
      if (operand.empty() || (!instructions_.contains(operand) && !arguments_.contains(operand)))
        continue;
      if (!made_of_arguments(operand, seen, depth + 1)) return false;
      any_argument = true;
    }
    return any_argument;
  }

  std::set<std::string_view> arguments_;
  std::map<std::string_view, instruction_line, std::less<>> instructions_;
};

}  // namespace

std::optional<std::string> unfreezable_conversion(std::string_view module_text) {
  std::string_view function;
  for (std::string_view rest = module_text; !rest.empty();) {
    const std::string_view line = next_line(rest);
    if (line.starts_with("define ")) {
      const size_t name = line.find(" @");
      function = name == std::string_view::npos ? line : line.substr(name + 2);
      function = function.substr(0, std::min(function.find('('), function.size()));
      continue;
    }
    if (line == "}") function = {};
    if (function.empty()) continue;  // a global's initial value is data, not code
    for (std::string_view operation : {"fptosi (", "fptoui ("}) {
      for (size_t at = line.find(operation); at != std::string_view::npos;
           at = line.find(operation, at + 1)) {
        if (!constant_converts_to_i64(line, at + operation.size() - 1)) continue;
        const std::string_view before = line.substr(0, at);
        const std::string_view statement = trim_left(before);
        if (statement == "store i64 " || statement == "store volatile i64 " ||
            before.ends_with("metadata i64 "))
          continue;
        return std::string(function);
      }
    }
  }
  return std::nullopt;
}

std::string prepared_for_code_generation(std::string_view module_text, bool freeze_conversions) {
  unsigned frozen = 0;
  return with_bodies_rewritten(
      module_text,
      [&](std::string_view, const std::vector<std::string_view> &body, std::string &result) {
        prepare_function(body, freeze_conversions, frozen, result);
      },
      [](std::string_view line) { return !orders_inline_assembly_uses(line); });
}

std::optional<std::string> without_refused_use_orders(std::string_view module_text,
                                                      std::string_view messages,
                                                      std::string_view file) {
  std::set<uint64_t> refused;
  for (std::string_view rest = messages; !rest.empty();) {
    std::string_view message = next_line(rest);
    if (!consume(message, file) || !consume(message, ':')) continue;
    const std::optional<uint64_t> line = consume_number(message);
    if (!line || !consume(message, ':') || !consume_number(message) ||
        !consume(message, ": error: "))
      continue;
    refused.insert(*line);
  }
  std::string result;
  bool dropped = false;
  uint64_t number = 0;
  for (std::string_view rest = module_text; !rest.empty();) {
    const std::string_view line = next_line(rest);
    if (refused.contains(++number) && trim_left(line).starts_with("uselistorder ")) {
      dropped = true;
      continue;
    }
    result += line;
    result += '\n';
  }
  if (!dropped) return std::nullopt;
  return result;
}

reassigned_parameters parameters_given_other_values(std::string_view module_text) {
  struct function_facts {
    std::string_view name, description;
    std::vector<std::string_view> parameters;
    std::vector<std::vector<unsigned>> registers;  ///< Of each parameter, where known.
  };
  struct given {
    size_t function;  ///< Into `functions`.
    debugger_value value;
    bool before_first_instruction, rearranged;
    bool after_call;  ///< A call comes before it in the function's text.
    bool own;         ///< The value is the argument that the variable is first given.
  };
  std::vector<function_facts> functions;
  std::vector<given> values;  // judged once the variables' metadata, which follows, is read
  std::map<std::string_view, parameter_variable, std::less<>> variables;
  std::vector<std::string_view> body;
  bool in_function = false;
  bool word_slots = false;  // o32's
  const bool soft_float = module_text.find("\"use-soft-float\"=\"true\"") != std::string_view::npos;
  for (std::string_view rest = module_text; !rest.empty();) {
    const std::string_view line = next_line(rest);
    if (line.starts_with("target triple = \"mips-") ||
        line.starts_with("target triple = \"mipsel-"))
      word_slots = true;
    if (in_function && line == "}") {
      const function_values made(functions.back().parameters, body);
      bool first_instruction_seen = false;
      bool call_seen = false;
      // By variable and the part of it given: the argument that the function first gives it,
      // its own if it is a parameter (the text's own count of the arguments may differ from the
      // source's, for an argument that only pads, or a structure passed in several).
      std::map<std::pair<std::string_view, std::string_view>, std::string_view> first_values;
      for (std::string_view statement : body) {
        std::optional<debugger_value> value = read_debugger_value(statement);
        if (!value) {
          // Another call of the debugger's (a declaration, a label) makes no code either.
          first_instruction_seen |=
              !read_instruction(statement).indent.empty() && !trim(statement).starts_with(';') &&
              statement.find("call void @llvm.dbg.") == std::string_view::npos;
          call_seen |= is_call(statement);
          continue;
        }
        if (value->undefined) continue;
        auto first = first_values.try_emplace(std::pair(value->variable, value->expression),
                                              made.is_argument(value->value) ? value->value
                                                                             : std::string_view{});
        values.push_back({functions.size() - 1, *value, !first_instruction_seen,
                          !value->value.empty() && !made.is_argument(value->value) &&
                              made.rearranges_arguments(value->value),
                          call_seen, !value->value.empty() && first.first->second == value->value});
      }
      body.clear();
      in_function = false;
    } else if (in_function) {
      body.push_back(line);
    } else if (line.starts_with("define ")) {
      functions.push_back({defined_name(line), function_description(line), parameter_names(line),
                           parameter_registers(line, word_slots, soft_float)});
      in_function = true;
    } else if (std::optional<parameter_variable> variable = read_parameter_variable(line)) {
      variables[line.substr(0, line.find(' '))] = *variable;
    }
  }
  reassigned_parameters result;
  std::map<std::pair<std::string_view, unsigned>, std::vector<unsigned>> own_registers;
  std::set<std::pair<std::string_view, unsigned>> given_before_call;
  for (const given &one : values) {
    const function_facts &function = functions[one.function];
    auto variable = variables.find(one.value.variable);
    // A local variable, or a parameter of a function inlined here, which is another function's.
    if (variable == variables.end() || variable->second.scope != function.description) {
      if (one.rearranged) result[std::string(function.name)].locals_rearranged = true;
      continue;
    }
    const unsigned argument = variable->second.argument;
    if (one.before_first_instruction && !one.own)
      result[std::string(function.name)].before_first_instruction.insert(argument);
    if (one.rearranged) result[std::string(function.name)].rearranged.insert(argument);
    if (one.after_call && !one.own) result[std::string(function.name)].after_call.insert(argument);
    if (!one.after_call && !one.own) given_before_call.emplace(function.name, argument);
    // The argument that a parameter is first given is its own.
    if (!one.own || (!one.value.expression.empty() && one.value.expression != "()")) continue;
    auto named = std::ranges::find(function.parameters, one.value.value);
    const size_t index = size_t(named - function.parameters.begin());
    if (index < function.registers.size() && !function.registers[index].empty())
      own_registers.try_emplace(std::pair(function.name, argument), function.registers[index]);
  }
  // Where they arrive, and what they are given before a call, matter only for parameters given
  // other values after a call.
  for (auto &[name, changes] : result)
    for (unsigned argument : changes.after_call) {
      if (auto own = own_registers.find(std::pair(std::string_view(name), argument));
          own != own_registers.end())
        changes.own_registers.emplace(argument, own->second);
      if (given_before_call.contains(std::pair(std::string_view(name), argument)))
        changes.before_call.insert(argument);
    }
  return result;
}

namespace {

/// The quoted text of a field of a metadata node's line (`name: "x"`), or its reference
/// (`scope: !12`); empty where it has none.
std::string_view node_field(std::string_view line, std::string_view field) {
  const std::string key = concat(" ", field, ": ");
  size_t at = line.find(key);
  if (at == std::string_view::npos) at = line.find(concat("(", field, ": "));
  if (at == std::string_view::npos) return {};
  std::string_view rest = line.substr(at + key.size());
  if (consume(rest, '"')) return rest.substr(0, rest.find('"'));
  return rest.substr(0, rest.find_first_of(",)"));
}

/// The variable that a call of `llvm.dbg.value`, `llvm.dbg.declare` or `llvm.dbg.addr` gives a
/// value, as its number ("!22"); empty for another line.
std::string_view bound_variable(std::string_view line) {
  const size_t call = line.find("call void @llvm.dbg.");
  if (call == std::string_view::npos) return {};
  std::string_view rest = line.substr(call);
  const size_t open = rest.find('(');
  if (open == std::string_view::npos) return {};
  const std::string_view inside = bracketed(rest, open);
  if (!inside.ends_with(')')) return {};
  const std::vector<std::string_view> operands =
      split_at_commas(inside.substr(1, inside.size() - 2));
  if (operands.size() < 2 || !operands[1].starts_with("metadata !")) return {};
  std::string_view variable = operands[1].substr(9);
  return variable.substr(0, variable.find_first_of(" )"));
}

}  // namespace

variable_bindings variables_given_values(std::string_view module_text) {
  struct node {
    std::string_view kind, name, scope;
  };
  std::map<std::string_view, node> nodes;
  std::map<std::string_view, unsigned> counts;
  for (std::string_view rest = module_text; !rest.empty();) {
    const std::string_view line = next_line(rest);
    if (line.starts_with("!")) {
      const size_t is = line.find(" = ");
      if (is == std::string_view::npos) continue;
      std::string_view body = line.substr(is + 3);
      consume(body, "distinct ");
      if (!consume(body, '!')) continue;
      nodes[line.substr(0, is)] = {body.substr(0, body.find('(')), node_field(body, "name"),
                                   node_field(body, "scope")};
    } else if (std::string_view variable = bound_variable(line); !variable.empty()) {
      ++counts[variable];
    }
  }
  variable_bindings bindings;
  for (auto [number, count] : counts) {
    auto variable = nodes.find(number);
    if (variable == nodes.end() || variable->second.kind != "DILocalVariable") continue;
    // Blocks nest no deeper than the source does; a chain that does not end is not followed.
    std::string_view scope = variable->second.scope;
    for (int depth = 0; depth < 256; ++depth) {
      auto found = nodes.find(scope);
      if (found == nodes.end()) break;
      if (found->second.kind == "DISubprogram") {
        bindings[concat(found->second.name, ":", variable->second.name)] += count;
        break;
      }
      scope = found->second.scope;
    }
  }
  return bindings;
}
