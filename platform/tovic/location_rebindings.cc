#include "platform/tovic/location_rebindings.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/function_code.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

/// The general registers as the compiler's comments name them, under every ABI; a 64-bit one
/// has "_64" after its name.
constexpr std::array<std::string_view, 32> register_names = {
    "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
    "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
    "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

/// A variable bound to one general register alone: "#DEBUG_VALUE: f:x <- $t1".
struct register_binding {
  std::string_view variable;
  unsigned reg;
};

/// What a "DEBUG_VALUE" comment binds, where it is a variable bound to a general register alone.
/// `bound` says whether the comment is one at all.
std::optional<register_binding> read_binding(std::string_view comment, bool &bound) {
  bound = consume(comment, "DEBUG_VALUE:");
  if (!bound) return std::nullopt;
  const size_t arrow = comment.find(" <- ");
  if (arrow == std::string_view::npos) return std::nullopt;
  const std::string_view variable = trim(comment.substr(0, arrow));
  std::string_view location = trim(comment.substr(arrow + 4));
  if (!consume(location, '$')) return std::nullopt;
  if (location.ends_with("_64")) location.remove_suffix(3);
  for (unsigned n = 1; n < register_names.size(); ++n)
    if (register_names[n] == location) return register_binding{variable, n};
  return std::nullopt;
}

/// Instructions whose first operand is a general register that they read and do not write (or
/// that writes it only on a condition).
bool keeps_first_operand(std::string_view mnemonic) {
  static constexpr std::string_view keepers[] = {
      "mult", "multu", "dmult", "dmultu", "div",  "divu", "ddiv", "ddivu", "madd", "maddu",
      "msub", "msubu", "mthi",  "mtlo",   "mtc",  "dmtc", "ctc",  "teq",   "tne",  "tge",
      "tgeu", "tlt",   "tltu",  "movn",   "movz", "movf", "movt", "cache", "pref", "sync"};
  if (std::ranges::find(keepers, mnemonic) != std::end(keepers)) return true;
  if (mnemonic.starts_with("mtc") || mnemonic.starts_with("dmtc") || mnemonic.starts_with("ctc"))
    return true;
  // A store other than a conditional one reads all its operands.
  static constexpr std::string_view stores[] = {"sb",  "sh",  "sw",   "sd",   "swl", "swr",
                                                "sdl", "sdr", "swc1", "sdc1", "s.s", "s.d"};
  return std::ranges::find(stores, mnemonic) != std::end(stores) || is_branch_or_jump(mnemonic);
}

/// The general register that an operand names, as a register or as the base of an address.
std::optional<unsigned> register_in(std::string_view operand) {
  const size_t open = operand.find('(');
  if (open != std::string_view::npos && operand.ends_with(')'))
    operand = operand.substr(open + 1, operand.size() - open - 2);
  std::optional<unsigned> n = register_operand(operand);
  return n && *n < 32 ? n : std::nullopt;
}

/// A shift of a register in place by a constant: its direction and amount.
struct shift_in_place {
  unsigned reg;
  bool left;
  long amount;
};

std::optional<shift_in_place> read_shift(const assembly_line &line) {
  static constexpr std::string_view left[] = {"sll", "dsll"};
  static constexpr std::string_view right[] = {"srl", "sra", "dsrl", "dsra"};
  const bool is_left = std::ranges::find(left, line.word) != std::end(left);
  if (!is_left && std::ranges::find(right, line.word) == std::end(right)) return std::nullopt;
  const std::vector<std::string_view> parts = split_operands(line.operands);
  if (parts.size() != 3) return std::nullopt;
  const std::optional<unsigned> to = register_operand(parts[0]);
  const std::optional<long> amount = signed_number(parts[2]);
  if (!to || !amount || register_operand(parts[1]) != to) return std::nullopt;
  return shift_in_place{*to, is_left, *amount};
}

/// Whether the instruction may leave a variable's value in its register as it was: a copy, an
/// operation with zero, an extension, or a shift that, with the one before or after it in
/// `neighbours`, extends the register.
bool may_keep_value(const assembly_line &line, const std::vector<std::string_view> &parts,
                    const std::optional<assembly_line> &before,
                    const std::optional<assembly_line> &after) {
  static constexpr std::string_view extensions[] = {"andi", "seb",    "seh",    "dext",
                                                    "move", "dsll32", "dsrl32", "dsra32"};
  if (std::ranges::find(extensions, line.word) != std::end(extensions)) return true;
  for (size_t i = 1; i < parts.size(); ++i)
    if (register_operand(parts[i]) == 0u || signed_number(parts[i]) == 0L) return true;
  const std::optional<shift_in_place> shift = read_shift(line);
  if (!shift) return false;
  auto pairs_with = [&](const std::optional<assembly_line> &other, bool left_first) {
    const std::optional<shift_in_place> next = other ? read_shift(*other) : std::nullopt;
    return next && next->reg == shift->reg && next->amount == shift->amount &&
           next->left != shift->left && shift->left == left_first;
  };
  return pairs_with(after, true) || pairs_with(before, false);
}

/// The general register that the instruction computes from its own old value, or 0 ($zero, which
/// keeps its value) where it computes none.
unsigned overwritten_from_itself(const assembly_line &line,
                                 const std::optional<assembly_line> &before,
                                 const std::optional<assembly_line> &after) {
  if (keeps_first_operand(line.word)) return 0;
  const std::vector<std::string_view> parts = split_operands(line.operands);
  if (parts.size() < 2) return 0;
  const std::optional<unsigned> written = register_operand(parts[0]);
  if (!written || *written >= 32) return 0;
  if (std::none_of(parts.begin() + 1, parts.end(),
                   [&](std::string_view part) { return register_in(part) == written; }))
    return 0;
  if (may_keep_value(line, parts, before, after)) return 0;
  return *written;
}

/// The variables bound to `reg` alone by the comments between an instruction and the next one;
/// nothing where a label that code may branch to comes first, since what is bound there holds
/// for every way in.
std::optional<std::vector<std::string_view>>
bound_right_after(std::span<const std::string_view> lines, size_t instruction, unsigned reg,
                  std::string_view function) {
  std::vector<std::string_view> variables;
  for (size_t i = instruction + 1; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind == line_kind::instruction) break;
    if (line.kind == line_kind::label && is_branch_target(label_name(line.text), function))
      return std::nullopt;
    if (line.kind == line_kind::directive && line.word == ".end") break;
    bool bound = false;
    if (std::optional<register_binding> binding = read_binding(comment_of(line.text), bound);
        binding && binding->reg == reg)
      variables.push_back(binding->variable);
  }
  return variables;
}

/// Follows what the comments bind each variable to on the straight run of the text: the general
/// register alone, or 0 for anything else.  Where one is bound to a register for the first time
/// in the function, at line `index`, `first` records it.
void follow_binding(const assembly_line &line, size_t index, std::string_view function,
                    std::map<std::string_view, unsigned> &bound,
                    std::set<std::pair<std::string_view, unsigned>> &ever_bound,
                    std::multimap<size_t, unsigned> &first) {
  if (line.kind == line_kind::label && is_branch_target(label_name(line.text), function)) {
    bound.clear();
    return;
  }
  bool is_binding = false;
  const std::optional<register_binding> binding = read_binding(comment_of(line.text), is_binding);
  if (binding) {
    bound[binding->variable] = binding->reg;
    if (ever_bound.emplace(binding->variable, binding->reg).second)
      first.emplace(index, binding->reg);
  } else if (is_binding)
    if (std::string_view comment = comment_of(line.text); consume(comment, "DEBUG_VALUE:"))
      bound[trim(comment.substr(0, comment.find(" <- ")))] = 0;
}

}  // namespace

overwritten_bindings bindings_overwritten(std::span<const std::string_view> lines,
                                          const variable_bindings &bindings) {
  overwritten_bindings overwritten;
  if (bindings.empty()) return overwritten;
  reorder_mode mode;
  std::string_view function;
  std::optional<assembly_line> before;         // the instruction before, in the same function
  std::map<std::string_view, unsigned> bound;  // by variable, on the straight run to here
  std::set<std::pair<std::string_view, unsigned>> ever_bound;  // in the function, to here
  bool in_slot = false;                                        // the instruction fills a delay slot
  for (size_t i = 0; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    mode.see(line);
    if (line.kind == line_kind::directive && (line.word == ".ent" || line.word == ".end")) {
      function = trim(line.operands);
      before.reset();
      bound.clear();
      ever_bound.clear();
      in_slot = false;
      continue;
    }
    if (line.kind != line_kind::instruction) {
      follow_binding(line, i, function, bound, ever_bound, overwritten.first_bindings);
      continue;
    }
    const bool slot = in_slot;
    in_slot = mode.text_fills_slots() && is_branch_or_jump(line.word);
    const size_t next = next_instruction(lines, i);
    const std::optional<assembly_line> after =
        next < lines.size() ? std::optional(read_assembly_line(lines[next])) : std::nullopt;
    const unsigned reg = slot ? 0 : overwritten_from_itself(line, before, after);
    before = line;
    if (reg == 0) continue;
    const std::optional<std::vector<std::string_view>> variables =
        bound_right_after(lines, i, reg, function);
    if (!variables) continue;
    auto bound_again = [&](std::string_view variable) {
      auto found = bound.find(variable);
      return found != bound.end() && found->second == reg;
    };
    auto given_one_value = [&](std::string_view variable) {
      auto found = bindings.find(variable);
      return found != bindings.end() && found->second == 1;
    };
    std::vector<std::string_view> again;
    std::ranges::copy_if(*variables, std::back_inserter(again), bound_again);
    if (!again.empty() && std::ranges::all_of(again, given_one_value))
      overwritten.instructions[i] = {.reg = reg,
                                     .only_bound_again = again.size() == variables->size()};
  }
  return overwritten;
}
