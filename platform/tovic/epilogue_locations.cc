#include "platform/tovic/epilogue_locations.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/intermediate_line.h"
#include "platform/tovic/line_edits.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr unsigned stack_pointer = 29, frame_pointer = 30, return_address = 31, call_register = 25;

bool is_load(std::string_view mnemonic) {
  return mnemonic == "lw" || mnemonic == "ld" || mnemonic == "lwc1" || mnemonic == "ldc1";
}

bool is_store(std::string_view mnemonic) {
  return mnemonic == "sw" || mnemonic == "sd" || mnemonic == "swc1" || mnemonic == "sdc1";
}

/// A store of any width: one that may put an incoming value in its home.
bool writes_memory(std::string_view mnemonic) {
  return is_store(mnemonic) || mnemonic == "sb" || mnemonic == "sh";
}

struct frame_slot {
  unsigned value, base;
  long offset;
};

/// A memory access `REG, OFFSET(BASE)` through $sp or $fp.
std::optional<frame_slot> frame_access(const assembly_line &line) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (operands.size() != 2) return std::nullopt;
  const std::string_view memory = operands[1];
  const size_t open = memory.find('(');
  if (open == std::string_view::npos || !memory.ends_with(')')) return std::nullopt;
  const std::optional<unsigned> base =
      register_operand(memory.substr(open + 1, memory.size() - open - 2));
  const std::optional<long> offset =
      open == 0 ? std::optional(0L) : signed_number(memory.substr(0, open));
  const std::optional<unsigned> value = register_operand(operands[0]);
  if (!base || (*base != stack_pointer && *base != frame_pointer) || !offset || !value)
    return std::nullopt;
  return frame_slot{.value = *value, .base = *base, .offset = *offset};
}

/// Whether the instruction moves $sp up: `addiu $sp,$sp,N` with N above 0, or an `addu` of
/// $sp and another register (the size of a frame too large for an immediate).
bool moves_stack_up(const assembly_line &line) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (operands.size() != 3 || register_operand(operands[0]) != stack_pointer) return false;
  if (line.word == "addiu" || line.word == "daddiu") {
    const std::optional<long> by = signed_number(operands[2]);
    return register_operand(operands[1]) == stack_pointer && by && *by > 0;
  }
  if (line.word == "addu" || line.word == "daddu")
    return register_operand(operands[1]) == stack_pointer ||
           register_operand(operands[2]) == stack_pointer;
  return false;
}

/// Whether the instruction moves $sp down: `addiu $sp,$sp,N` with N below 0, or a `subu` from
/// $sp (the size of a frame too large for an immediate).
bool moves_stack_down(const assembly_line &line) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (operands.size() != 3 || register_operand(operands[0]) != stack_pointer ||
      register_operand(operands[1]) != stack_pointer)
    return false;
  if (line.word == "addiu" || line.word == "daddiu") {
    const std::optional<long> by = signed_number(operands[2]);
    return by && *by < 0;
  }
  return line.word == "subu" || line.word == "dsubu";
}

/// Whether the instruction sets $fp to $sp: `move $fp,$sp` or its spelling as an `addu` or `or`
/// with $zero.
bool copies_stack_to_frame_pointer(const assembly_line &line) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (operands.empty() || register_operand(operands[0]) != frame_pointer) return false;
  if (line.word == "move")
    return operands.size() == 2 && register_operand(operands[1]) == stack_pointer;
  return (line.word == "addu" || line.word == "daddu" || line.word == "or") &&
         operands.size() == 3 && register_operand(operands[1]) == stack_pointer &&
         register_operand(operands[2]) == 0u;
}

/// The last operand of a branch or jump: its target, where that is a label.
std::string_view branch_target(const assembly_line &line) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  return operands.empty() ? std::string_view() : label_name(operands.back());
}

bool is_unconditional(std::string_view mnemonic) {
  return mnemonic == "j" || mnemonic == "b" || mnemonic == "jr" || mnemonic == "jr.hb";
}

/// One function's instructions, and where each may run with registers already given back.
class function_flow {
public:
  function_flow(std::span<const std::string_view> lines, size_t first, const register_mask &kept,
                const std::set<std::string_view> &data_labels)
      : lines_(lines), kept_(kept) {
    read_code(first, data_labels);
    find_setups();
    find_restores();
    follow();
  }

  /// The registers that the function's own code has not set up where instruction `k` begins, or
  /// has given back to the caller there.
  register_mask unset(size_t k) const { return not_set_up[k] | given_back[k]; }

  /// Each label of the function (those past its `.end` up to the next function's too): the
  /// index of the instruction it marks, the number of instructions where it marks none.
  std::map<std::string_view, size_t> labels;
  /// The line of each instruction.
  std::vector<size_t> instructions;
  /// Where each instruction begins, the registers given back; where the assembler may move
  /// the instruction past a branch, those it gives back itself too.
  std::vector<register_mask> given_back;
  /// Where each instruction begins, the registers that the prologue has not set up yet: $sp up
  /// to where the straight code from the entry moves it down, $fp up to where it copies $sp in.
  std::vector<register_mask> not_set_up;
  /// By the offset of a slot of the frame that the prologue stores in: the first instruction
  /// where the stored value is in its home (the prologue's end, where it has one).
  std::map<long, size_t> homes;
  register_mask any_given_back;  ///< Or not set up.
  size_t end_of_labels = 0;      ///< The line where the next function's labels begin.

private:
  void read_code(size_t first, const std::set<std::string_view> &data_labels) {
    name_ = trim(read_assembly_line(lines_[first]).operands);
    reorder_mode mode;
    bool ended = false;
    std::vector<std::string_view> pending;
    size_t i = first + 1;
    for (; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind == line_kind::directive && line.word == ".ent") break;
      if (line.kind == line_kind::directive && line.word == ".end") ended = true;
      mode.see(line);
      if (line.kind == line_kind::directive && line.word == ".set") {
        // `.set NAME, LABEL` names the place that LABEL marks.
        const std::vector<std::string_view> operands = split_operands(line.operands);
        if (operands.size() == 2)
          if (auto known = labels.find(label_name(operands[1])); known != labels.end())
            labels[operands[0]] = known->second;
      } else if (line.kind == line_kind::label) {
        const std::string_view label = label_name(line.text);
        labels[label] = instructions.size();
        if (!ended && data_labels.contains(label)) table_targets_.push_back(instructions.size());
        if (!ended && is_branch_target(label, name_)) targets_.insert(instructions.size());
      } else if (line.kind == line_kind::instruction && !ended) {
        instructions.push_back(i);
        noreorder_.push_back(mode.text_fills_slots());
      } else if (line.kind == line_kind::directive && line.word == ".loc" && !ended &&
                 !prologue_end_ && line.operands.find("prologue_end") != std::string_view::npos) {
        prologue_end_ = instructions.size();
      }
    }
    end_of_labels = i;
    // A jump through a register that no data names a label for may reach every label.
    if (table_targets_.empty()) table_targets_.assign(targets_.begin(), targets_.end());
  }

  assembly_line at(size_t k) const { return read_assembly_line(lines_[instructions[k]]); }

  bool leaves_function(const assembly_line &line) const {
    if (line.word == "jr" || line.word == "jr.hb") {
      const std::optional<unsigned> to = register_operand(line.operands);
      return to == return_address || to == call_register;
    }
    return line.word == "j" && !labels.contains(branch_target(line));
  }

  /// Whether the instruction lies in the delay slot that the text fills after a branch.
  bool in_delay_slot(size_t k) const {
    return k > 0 && noreorder_[k] && is_branch_or_jump(at(k - 1).word);
  }

  /// The straight code before each way out of the function, its delay slot included.
  std::vector<bool> before_exits() const {
    std::vector<bool> before(instructions.size());
    for (size_t k = 0; k < instructions.size(); ++k) {
      if (!leaves_function(at(k))) continue;
      if (k + 1 < instructions.size() && noreorder_[k]) before[k + 1] = true;
      for (size_t j = k + 1; j-- > 0;) {
        before[j] = true;
        if (targets_.contains(j) || j == 0 || is_branch_or_jump(at(j - 1).word)) break;
      }
    }
    return before;
  }

  /// The prologue, as the straight code from the entry up to its first branch has it.
  void find_setups() {
    const size_t count = instructions.size();
    not_set_up.assign(count, {});
    bool stack_set = false, frame_set = false;
    for (size_t k = 0; k < count; ++k) {
      if (k > 0 && targets_.contains(k)) break;
      const assembly_line line = at(k);
      // Where the assembler may move the instruction into the slot of a branch after it, it has
      // not run at the branch either.
      const size_t last =
          !noreorder_[k] && k + 1 < count && is_branch_or_jump(at(k + 1).word) ? k + 1 : k;
      auto not_yet = [&](unsigned reg) {
        for (size_t j = 0; j <= last; ++j) not_set_up[j].set(reg);
        any_given_back.set(reg);
      };
      if (!stack_set && moves_stack_down(line)) {
        not_yet(stack_pointer);
        stack_set = true;
      } else if (stack_set && !frame_set && copies_stack_to_frame_pointer(line)) {
        not_yet(frame_pointer);
        frame_set = true;
      } else if (stack_set && k < prologue_end_.value_or(count) && writes_memory(line.word)) {
        // $fp equals $sp from where it is copied; before that it is the caller's.
        if (const auto access = frame_access(line);
            access && (access->base == stack_pointer || frame_set))
          homes[access->offset] = std::max(last + 1, prologue_end_.value_or(0));
      }
      if (is_branch_or_jump(line.word)) break;
    }
  }

  void find_restores() {
    // The save slots: where the straight code from the entry stores registers that calls keep.
    std::map<unsigned, long> saved;
    for (size_t k = 0; k < instructions.size(); ++k) {
      if (k > 0 && targets_.contains(k)) break;
      const assembly_line line = at(k);
      if (is_branch_or_jump(line.word)) break;
      if (!is_store(line.word)) continue;
      if (const auto access = frame_access(line); access && access->value < kept_.size() &&
                                                  kept_.test(access->value) &&
                                                  access->value != stack_pointer)
        saved.try_emplace(access->value, access->offset);
    }
    const std::vector<bool> before = before_exits();
    restores_.assign(instructions.size(), {});
    for (size_t k = 0; k < instructions.size(); ++k) {
      const assembly_line line = at(k);
      if (is_load(line.word)) {
        const auto access = frame_access(line);
        if (!access || access->value >= kept_.size() || !kept_.test(access->value) ||
            access->value == stack_pointer)
          continue;
        auto slot = saved.find(access->value);
        if (before[k] || (slot != saved.end() && slot->second == access->offset))
          restores_[k].set(access->value);
      } else if (moves_stack_up(line)) {
        const bool just_before_exit = k + 1 < instructions.size() && leaves_function(at(k + 1));
        const bool in_exit_slot = in_delay_slot(k) && leaves_function(at(k - 1));
        if (just_before_exit || in_exit_slot) restores_[k].set(stack_pointer);
      }
    }
  }

  /// The instructions that may run next.
  void successors(size_t k, std::vector<size_t> &next) const {
    next.clear();
    const size_t count = instructions.size();
    auto after_branch = [&](size_t branch, size_t fall) {
      const assembly_line line = at(branch);
      if (leaves_function(line)) return;
      if (line.word == "jr" || line.word == "jr.hb") {
        next.insert(next.end(), table_targets_.begin(), table_targets_.end());
        return;
      }
      if (!is_linking(line.word))
        if (auto to = labels.find(branch_target(line)); to != labels.end())
          next.push_back(to->second);
      if ((!is_unconditional(line.word) || is_linking(line.word)) && fall < count)
        next.push_back(fall);
    };
    if (in_delay_slot(k)) return after_branch(k - 1, k + 1);
    if (is_branch_or_jump(at(k).word) && !noreorder_[k]) return after_branch(k, k + 1);
    if (k + 1 < count) next.push_back(k + 1);
  }

  void follow() {
    const size_t count = instructions.size();
    std::vector<register_mask> in(count);
    std::vector<size_t> work, next;
    for (size_t k = 0; k < count; ++k)
      if (restores_[k].any()) {
        work.push_back(k);
        any_given_back |= restores_[k];
      }
    while (!work.empty()) {
      const size_t k = work.back();
      work.pop_back();
      const register_mask out = in[k] | restores_[k];
      successors(k, next);
      for (size_t n : next)
        if ((in[n] | out) != in[n]) {
          in[n] |= out;
          work.push_back(n);
        }
    }
    given_back.resize(count);
    for (size_t k = 0; k < count; ++k) given_back[k] = noreorder_[k] ? in[k] : in[k] | restores_[k];
  }

  std::span<const std::string_view> lines_;
  register_mask kept_;
  std::string_view name_;
  std::vector<bool> noreorder_;
  std::optional<size_t> prologue_end_;  ///< The first instruction past the prologue.
  std::set<size_t> targets_;            ///< Instructions that labels a branch may reach mark.
  std::vector<size_t> table_targets_;   ///< Those that a jump through a register may reach.
  std::vector<register_mask> restores_;
};

/// The labels that data outside the debugging sections names: the targets of jump tables.
std::set<std::string_view> labels_named_by_data(std::span<const std::string_view> lines) {
  std::set<std::string_view> named;
  bool debugging = false;
  for (std::string_view text : lines) {
    const assembly_line line = read_assembly_line(text);
    if (line.kind == line_kind::directive && line.word == ".section")
      debugging = line.operands.starts_with(".debug_");
    else if (line.kind == line_kind::directive &&
             (line.word == ".text" || line.word == ".data" || line.word == ".rdata"))
      debugging = false;
    if (debugging || line.kind != line_kind::directive ||
        (line.word != ".4byte" && line.word != ".8byte" && line.word != ".gpword" &&
         line.word != ".gpdword" && line.word != ".word" && line.word != ".dword"))
      continue;
    for (std::string_view operand : split_operands(line.operands))
      named.insert(label_name(operand.substr(0, operand.find_first_of("-+"))));
  }
  return named;
}

std::vector<std::pair<size_t, function_flow>> read_flows(std::span<const std::string_view> lines,
                                                         const register_mask &kept) {
  std::vector<std::pair<size_t, function_flow>> flows;
  const std::set<std::string_view> data_labels = labels_named_by_data(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind == line_kind::directive && line.word == ".ent")
      flows.emplace_back(i, function_flow(lines, i, kept, data_labels));
  }
  return flows;
}

class list_cuts {
public:
  list_cuts(std::string_view text, const register_mask &kept) : lines_(lines_of(text)) {
    flows_ = read_flows(lines_, kept);
    for (size_t f = 0; f < flows_.size(); ++f)
      if (flows_[f].second.any_given_back.any())
        for (const auto &[label, instruction] : flows_[f].second.labels)
          labels_.try_emplace(label, f, instruction);
  }

  std::string run(std::string_view text) {
    if (labels_.empty()) return std::string(text);
    for_each_line_in_sections(lines_, [&](std::string_view section, size_t i,
                                          const assembly_line &line) {
      if (section == ".debug_loc" && comment_of(line.text) == "Loc expr size") list_entry(i, line);
    });
    if (edits_.empty()) return std::string(text);
    return with_edits(lines_, labels_before_, edits_);
  }

private:
  /// A list entry, cut out of the code where a register that it reads is given back.
  void list_entry(size_t index, const assembly_line &line) {
    const std::optional<list_entry_text> entry = read_list_entry(lines_, index, line);
    if (!entry) return;
    auto from = labels_.find(entry->start_label);
    auto to = labels_.find(entry->end_label);
    if (from == labels_.end() || to == labels_.end() || from->second.first != to->second.first)
      return;
    const std::vector<expression_item> *items = &entry->items;
    const std::optional<register_mask> read = registers_located_by(*items);
    const function_flow &flow = flows_[from->second.first].second;
    if (!read || (*read & flow.any_given_back).none()) return;
    const size_t home = home_of(flow, *items);
    // The runs of the range's instructions where all of those registers are the function's own,
    // and a value that the prologue stores is in its home.
    std::vector<std::pair<size_t, size_t>> runs;
    bool all = true;
    for (size_t k = from->second.second; k < to->second.second; ++k) {
      if (k < home || (flow.unset(k) & *read).any()) {
        all = false;
        continue;
      }
      if (!runs.empty() && runs.back().second == k)
        ++runs.back().second;
      else
        runs.emplace_back(k, k + 1);
    }
    if (all) return;
    std::string body;
    for (size_t i = index; i <= items->back().line; ++i) body += concat(lines_[i], "\n");
    std::string text;
    for (const auto &[first, last] : runs) {
      text += first == from->second.second
                  ? concat(lines_[index - 2], "\n")
                  : address_with_label(entry->start, label_before(flow.instructions[first]));
      text += last == to->second.second
                  ? concat(lines_[index - 1], "\n")
                  : address_with_label(entry->end, label_before(flow.instructions[last]));
      text += body;
    }
    edits_[index - 2] = {items->back().line - index + 3, text};
  }

  /// Where the value of a frame slot that the prologue stores in is in its home; 0 for other
  /// locations.
  static size_t home_of(const function_flow &flow, const std::vector<expression_item> &items) {
    const std::optional<decoded_expression> decoded = operation_reader(items).read();
    if (!decoded || decoded->beyond || decoded->operations.size() != 1) return 0;
    const operation &op = decoded->operations[0];
    if (op.code != op_fbreg && op.code != op_breg0 + stack_pointer &&
        op.code != op_breg0 + frame_pointer)
      return 0;
    const auto stored = flow.homes.find(leb_operand(items, op, true));
    return stored == flow.homes.end() ? 0 : stored->second;
  }

  std::string label_before(size_t line) {
    auto [at, added] =
        labels_before_.try_emplace(line, concat(".Lepilogue_cut", std::to_string(line)));
    return at->second;
  }

  std::vector<std::string_view> lines_;
  std::vector<std::pair<size_t, function_flow>> flows_;
  /// Each label of a function with an epilogue that gives back a register: the function, and
  /// the instruction it marks.
  std::map<std::string_view, std::pair<size_t, size_t>> labels_;
  line_edits edits_;
  line_labels labels_before_;  ///< Put before lines of code.
};

}  // namespace

std::optional<register_mask> registers_located_by(const std::vector<expression_item> &items) {
  const std::optional<std::vector<unsigned>> registers = registers_read(items);
  if (!registers) return std::nullopt;
  register_mask read;
  for (unsigned n : *registers)
    if (n < read.size()) read.set(n);
  if (const std::optional<decoded_expression> decoded = operation_reader(items).read())
    for (const operation &op : decoded->operations)
      if (op.code == op_fbreg) read.set(stack_pointer).set(frame_pointer);
  return read;
}

std::map<size_t, register_mask> registers_unset(std::span<const std::string_view> lines,
                                                const register_mask &kept) {
  std::map<size_t, register_mask> given;
  for (const auto &[first, flow] : read_flows(lines, kept))
    for (size_t k = 0; k < flow.instructions.size(); ++k)
      if (flow.unset(k).any()) given[flow.instructions[k]] = flow.unset(k);
  return given;
}

std::string with_locations_ended_in_epilogues(std::string_view text, const register_mask &kept) {
  return list_cuts(text, kept).run(text);
}
