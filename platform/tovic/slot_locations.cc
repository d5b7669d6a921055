#include "platform/tovic/slot_locations.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/location_expression.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr unsigned return_address_register = 31;

/// A label right before a branch whose delay slot holds an instruction.
struct slot_label {
  size_t slot;                     ///< The line of the slot's instruction.
  std::set<unsigned> registers;    ///< That it writes, by DWARF number.
  bool stores = false;             ///< It writes memory, which a location by an address may name.
  std::optional<unsigned> copied;  ///< For a copy `move rd, rs`: rs, which holds rd's value.
  unsigned destination = 0;        ///< rd, for a copy.
  std::string twin;                ///< The label after the slot.
  bool links = false;              ///< The branch is a call, which sets $31 before its slot.
  /// That the instruction before the branch writes, by DWARF number.
  std::set<unsigned> written_before;
  /// It writes it with its own low 32 bits, sign-extended: a 32-bit value stays as it was.
  bool written_before_narrowly = false;
  bool used = false;
  bool slot_marked = false;  ///< A label at the slot itself is used: `at_slot`.
  std::string at_slot;
};

bool is_one_of(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::ranges::find(words, word) != words.end();
}

bool is_store(std::string_view word) {
  return is_one_of(
      word, {"sb", "sh", "sw", "sd", "swl", "swr", "sdl", "sdr", "swc1", "sdc1", "swxc1", "sdxc1"});
}

/// The register that an instruction writes, by DWARF number: its first operand but for the
/// instructions that write none of their operands or their second.
std::optional<unsigned> written_register(const assembly_line &line) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (operands.empty() || writes_hi_or_lo(line.word) || line.word.starts_with("c.") ||
      is_store(line.word) ||
      is_one_of(line.word,
                {"sync", "cache", "pref", "break", "syscall", "teq", "tne", "tge", "tgeu", "tlt",
                 "tltu", "teqi", "tnei", "tgei", "tgeiu", "tlti", "tltiu"}))
    return std::nullopt;
  if (is_one_of(line.word, {"mtc1", "dmtc1", "ctc1", "mtc0", "dmtc0"}))
    return operands.size() > 1 ? register_operand(operands[1]) : std::nullopt;
  return register_operand(operands[0]);
}

/// What an instruction that writes a register from itself leaves of its value: all of it (a move
/// to itself, an add of zero), its low 32 bits sign-extended (a shift by nothing, a 32-bit add of
/// zero), or nothing known.
enum class value_kept { unknown, whole, low_word };

value_kept kept_by(const assembly_line &line) {
  const std::vector<std::string_view> operands = split_operands(line.operands);
  if (operands.size() < 2) return value_kept::unknown;
  const std::optional<unsigned> to = register_operand(operands[0]);
  if (!to || register_operand(operands[1]) != to) return value_kept::unknown;
  if (line.word == "move" && operands.size() == 2) return value_kept::whole;
  if (operands.size() != 3) return value_kept::unknown;
  const bool zero_register = register_operand(operands[2]) == 0u;
  const bool zero_number = trim(operands[2]) == "0";
  if ((line.word == "or" || line.word == "daddu") && zero_register) return value_kept::whole;
  if ((line.word == "daddiu" || line.word == "ori") && zero_number) return value_kept::whole;
  if ((line.word == "addu" && zero_register) ||
      ((line.word == "sll" || line.word == "addiu") && zero_number))
    return value_kept::low_word;
  return value_kept::unknown;
}

std::map<std::string, slot_label, std::less<>>
labels_before_filled_slots(std::span<const std::string_view> lines) {
  std::map<std::string, slot_label, std::less<>> found;
  std::vector<std::string_view> labels;  // since the last instruction
  std::vector<std::string_view> before_branch;
  bool after_branch = false, branch_links = false;
  // What the instruction before writes, unless it leaves the register as it was, and whether it
  // leaves its low 32 bits.
  std::optional<unsigned> last_written, written_before_branch;
  bool last_narrow = false, narrow_before_branch = false;
  reorder_mode mode;
  for (size_t i = 0; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    mode.see(line);
    if (line.kind == line_kind::label) labels.push_back(label_name(line.word));
    if (line.kind != line_kind::instruction) continue;
    if (after_branch) {
      if (line.word != "nop") {
        for (std::string_view label : before_branch) {
          slot_label &entry = found[std::string(label)];
          entry = {.slot = i, .stores = is_store(line.word), .links = branch_links};
          if (written_before_branch) entry.written_before.insert(*written_before_branch);
          entry.written_before_narrowly = narrow_before_branch;
          if (std::optional<unsigned> written = written_register(line))
            entry.registers.insert(*written);
          const std::vector<std::string_view> operands = split_operands(line.operands);
          if (line.word == "move" && operands.size() == 2 && register_operand(operands[0]) &&
              register_operand(operands[1])) {
            entry.destination = *register_operand(operands[0]);
            entry.copied = register_operand(operands[1]);
          }
          entry.twin = concat(label, "_after_slot");
          entry.at_slot = concat(label, "_at_slot");
        }
      }
      after_branch = false;
      before_branch.clear();
    } else if (is_branch_or_jump(line.word) && mode.text_fills_slots()) {
      after_branch = true;
      branch_links = is_linking(line.word);
      before_branch = labels;
      written_before_branch = last_written;
      narrow_before_branch = last_narrow;
    }
    labels.clear();
    last_written = written_register(line);
    const value_kept kept = kept_by(line);
    if (kept == value_kept::whole) last_written.reset();
    last_narrow = kept == value_kept::low_word;
  }
  return found;
}

/// A move to or from the floating-point unit that runs right before a call, a return or a jump
/// out of the function whose slot is empty: the compiler laid it out in the slot, and its labels
/// there, those before the branch and those after the slot, still say so.
struct moved_move {
  size_t line;                   ///< Of the move.
  std::set<unsigned> registers;  ///< That it writes, by DWARF number.
  size_t since = 0;              ///< The first line after the instruction before the move.
  /// Where the move is its function's first instruction, the line of the function's first
  /// private label: an entry that begins there holds what the register brought in.
  std::optional<size_t> function_start;
  std::string after_move;  ///< The label between the move and its branch, once one is needed.
};

bool is_private_label(std::string_view label) {
  return label.starts_with(".L") || label.starts_with('$');
}

std::map<size_t, moved_move> moves_before_empty_slots(std::span<const std::string_view> lines) {
  std::map<size_t, moved_move> found;
  std::optional<moved_move> move;      // the last instruction, if it is a move
  std::optional<moved_move> branched;  // the move before the last instruction, a branch
  size_t since = 0;                    // the first line after the last instruction
  std::optional<size_t> function_start;
  bool function_begun = false;  // an instruction of the function has been seen
  reorder_mode mode;
  for (size_t i = 0; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    mode.see(line);
    if (line.kind == line_kind::directive && line.word == ".ent") {
      function_start.reset();
      function_begun = false;
    }
    if (line.kind == line_kind::label && !function_start && is_private_label(label_name(line.word)))
      function_start = i;
    if (line.kind != line_kind::instruction) continue;
    if (branched && line.word == "nop") found.emplace(branched->line, std::move(*branched));
    branched.reset();
    if (move && is_branch_or_jump(line.word) && leaves_function(line) && mode.text_fills_slots())
      branched = std::move(move);
    move.reset();
    if (is_coprocessor_move(line.word))
      if (std::optional<unsigned> written = written_register(line))
        move = moved_move{.line = i,
                          .registers = {*written},
                          .since = since,
                          .function_start = function_begun ? std::nullopt : function_start};
    since = i + 1;
    function_begun = true;
  }
  return found;
}

/// The registers that an expression names, or nothing where it cannot be read.
std::optional<std::set<unsigned>> expression_registers(const std::vector<expression_item> &items,
                                                       const decoded_expression &expression) {
  std::set<unsigned> found;
  for (const operation &op : expression.operations) {
    if (op.code >= op_reg0 && op.code < op_reg0 + register_count) {
      found.insert(op.code - op_reg0);
    } else if (op.code >= op_breg0 && op.code < op_breg0 + register_count) {
      found.insert(op.code - op_breg0);
    } else if (op.code == op_regx || op.code == op_bregx) {
      if (op.first + 1 >= items.size() || !items[op.first + 1].byte ||
          *items[op.first + 1].byte >= 0x80)
        return std::nullopt;
      found.insert(*items[op.first + 1].byte);
    }
  }
  if (expression.beyond) return std::nullopt;
  return found;
}

/// Whether a location names memory by an address, rather than a register or a value of its own.
bool reads_memory(const std::optional<decoded_expression> &expression) {
  return !expression || std::ranges::any_of(expression->operations, [](const operation &op) {
    return op.code == op_fbreg || op.code == op_bregx ||
           (op.code >= op_breg0 && op.code < op_breg0 + register_count);
  });
}

/// An address operand `L` or `L-BASE`, in o32 code `(L)-(BASE)`.
struct address_operand {
  std::string_view label;
  bool parenthesized = false;
  std::string_view rest;  ///< From the minus on.

  /// The operand with another label in place of L.
  std::string with_label(std::string_view other) const {
    return parenthesized ? concat("(", other, ")", rest) : concat(other, rest);
  }
};

address_operand read_address(std::string_view operands) {
  const size_t minus = operands.find('-');
  const std::string_view first = trim(operands.substr(0, minus));
  return {.label = label_name(first),
          .parenthesized = first.starts_with('('),
          .rest = minus == std::string_view::npos ? std::string_view() : operands.substr(minus)};
}

class slot_location_rewrite {
public:
  explicit slot_location_rewrite(std::string_view text)
      : lines_(split(text, '\n')), labels_(labels_before_filled_slots(lines_)),
        moves_(moves_before_empty_slots(lines_)) {
    if (!moves_.empty()) label_lines_ = label_lines(lines_);
  }

  /// The text with its entries moved, or nothing where none moves.
  std::optional<std::string> run() {
    if (labels_.empty() && moves_.empty()) return std::nullopt;
    bool in_list = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind != line_kind::directive) continue;
      if (line.word == ".section") {
        const std::vector<std::string_view> operands = split_operands(line.operands);
        in_list = !operands.empty() && operands[0] == ".debug_loc";
        last_end_.reset();
      } else if (line.word == ".text" || line.word == ".data" || line.word == ".previous") {
        in_list = false;
      } else if (in_list && (line.word == ".4byte" || line.word == ".8byte")) {
        i = take_entry(i, line);
      }
    }
    if (replaced_.empty()) return std::nullopt;
    // Several labels may stand before one branch.
    std::map<size_t, std::vector<std::string_view>> twins, slot_marks;
    for (const auto &[name, label] : labels_) {
      if (label.used) twins[label.slot].push_back(label.twin);
      if (label.slot_marked) slot_marks[label.slot].push_back(label.at_slot);
    }
    std::string result;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (i + 1 == lines_.size() && lines_[i].empty()) break;
      if (auto before = inserted_.find(i); before != inserted_.end()) result += before->second;
      if (auto marks = slot_marks.find(i); marks != slot_marks.end())
        for (std::string_view mark : marks->second) result += concat(mark, ":\n");
      if (auto line = replaced_.find(i); line != replaced_.end()) {
        result += line->second;
      } else {
        result += lines_[i];
      }
      result += '\n';
      if (auto found = twins.find(i); found != twins.end())
        for (std::string_view twin : found->second) result += concat(twin, ":\n");
      if (auto move = moves_.find(i); move != moves_.end() && !move->second.after_move.empty())
        result += concat(move->second.after_move, ":\n");
    }
    return result;
  }

private:
  /// Reads the entry of a list at `index`, moving it where it begins before a filled slot; the
  /// line where the scan goes on.
  size_t take_entry(size_t index, const assembly_line &start) {
    if (index + 1 >= lines_.size()) return index;
    const assembly_line end = read_assembly_line(lines_[index + 1]);
    if (end.word != start.word) return index;
    if (start.operands == "0" && end.operands == "0") {  // the end of the list
      last_end_.reset();
      last_registers_.reset();
      return index + 1;
    }
    const char first = start.operands.empty() ? '0' : start.operands.front();
    if (!std::isalpha(static_cast<unsigned char>(first)) && first != '.' && first != '$' &&
        first != '(' && first != '_')
      return index + 1;  // a base address: the largest address, then the base
    if (index + 2 >= lines_.size()) return index + 1;
    const assembly_line length_line = read_assembly_line(lines_[index + 2]);
    const std::optional<unsigned> length =
        length_line.word == ".2byte" ? number_in(length_line.operands) : std::nullopt;
    if (!length) return index + 1;
    const std::optional<std::vector<expression_item>> items =
        expression_items(lines_, index + 2, *length);
    if (!items) return index + 2;
    const std::optional<decoded_expression> expression = operation_reader(*items).read();
    const std::optional<std::set<unsigned>> registers =
        expression ? expression_registers(*items, *expression) : std::nullopt;
    move_entry(index, start, end, *items, expression, registers);
    if (!moves_.empty()) bound_by_moves(index, start, end, registers);
    last_end_ = index + 1;
    last_registers_ = registers;
    return items->empty() ? index + 2 : items->back().line;
  }

  /// An entry that begins at a label before a filled slot and names the register that the slot
  /// writes begins after the slot; the entry before it, which ends at the label, ends there too,
  /// its location holding at the branch and in the slot, which has not run yet, or at the slot
  /// where the branch is a call.  With no such entry, where the slot copies the register the entry
  /// names, one for the branch and the slot names the copy's source.
  void move_entry(size_t index, const assembly_line &start, const assembly_line &end,
                  const std::vector<expression_item> &items,
                  const std::optional<decoded_expression> &expression,
                  const std::optional<std::set<unsigned>> &registers) {
    const address_operand address = read_address(start.operands);
    auto label = labels_.find(address.label);
    if (label == labels_.end() || read_address(end.operands).label == address.label) return;
    // What cannot be read is moved: from after the slot, the location holds as the compiler says.
    // An entry that names no register the slot writes holds at the branch already, unless the
    // slot stores and the entry is by an address, whose memory the store may be setting up.
    if (registers && !(label->second.stores && reads_memory(expression)) &&
        std::ranges::none_of(
            *registers, [&](unsigned number) { return label->second.registers.contains(number); }))
      return;
    label->second.used = true;
    replaced_[index] = concat("\t", start.word, "\t", address.with_label(label->second.twin));
    if (last_end_) {
      const assembly_line previous = read_assembly_line(lines_[*last_end_]);
      const address_operand previous_address = read_address(previous.operands);
      // Past a call's own address the return address is set, and a frame that called from
      // here is described at its slot, where the callee may have changed what it names.
      const bool keeps_at_call =
          last_registers_ && !last_registers_->contains(return_address_register);
      // The compiler ends an entry right after the instruction that writes its register: where
      // that is the one before the branch, the end stands where it is, unless the write leaves
      // the register as the entry reads it (32 bits, where addresses have 32 bits too).
      const bool narrow_kept = label->second.written_before_narrowly && start.word == ".4byte";
      const bool written_before = !narrow_kept && last_registers_ &&
                                  std::ranges::any_of(*last_registers_, [&](unsigned number) {
                                    return label->second.written_before.contains(number);
                                  });
      if (previous_address.label == address.label && !replaced_.contains(*last_end_) &&
          (!label->second.links || keeps_at_call) && !written_before) {
        slot_label &slot = label->second;
        slot.slot_marked |= slot.links;
        replaced_[*last_end_] =
            concat("\t", previous.word, "\t",
                   previous_address.with_label(slot.links ? slot.at_slot : slot.twin));
        return;
      }
    }
    if (expression && registers && !label->second.links)
      if (std::optional<std::string> bridge =
              copy_source_entry(index, label->second, items, *expression, *registers))
        inserted_[index] = std::move(*bridge);
  }

  /// Where a move that the compiler laid out in a slot runs before its branch, an entry naming a
  /// register that it writes and beginning right before it describes what the move sets up, and
  /// begins after it instead, at the branch; one that lasts past it, or that begins with the
  /// function, describes what the register held before, and ends there.
  void bound_by_moves(size_t index, const assembly_line &start, const assembly_line &end,
                      const std::optional<std::set<unsigned>> &registers) {
    const std::string_view start_text =
        replaced_.contains(index) ? std::string_view(replaced_[index]) : lines_[index];
    const address_operand begin = read_address(read_assembly_line(start_text).operands);
    const address_operand finish = read_address(end.operands);
    const auto begin_line = label_lines_.find(begin.label);
    const auto finish_line = label_lines_.find(finish.label);
    if (begin_line == label_lines_.end() || finish_line == label_lines_.end() ||
        begin_line->second >= finish_line->second)
      return;
    const auto writes = [&](const moved_move &move) {
      return !registers || std::ranges::any_of(*registers, [&](unsigned number) {
        return move.registers.contains(number);
      });
    };
    // The moves that the entry spans, in order: the first after its start that writes what it
    // names ends it.
    size_t from = begin_line->second;
    for (auto move = moves_.lower_bound(from);
         move != moves_.end() && move->first < finish_line->second; ++move) {
      moved_move &moved = move->second;
      if (!writes(moved)) continue;
      if (from == begin_line->second && from >= moved.since && from != moved.function_start) {
        if (moved.after_move.empty()) moved.after_move = concat(begin.label, "_after_move");
        replaced_[index] = concat("\t", start.word, "\t", begin.with_label(moved.after_move));
        from = moved.line + 1;
        continue;
      }
      if (moved.after_move.empty())
        moved.after_move = concat(finish.label, "_after_move", std::to_string(moved.line));
      replaced_[index + 1] = concat("\t", end.word, "\t", finish.with_label(moved.after_move));
      return;
    }
  }

  /// Where the slot copies rs to rd and the entry names, of the slot's registers, rd alone and
  /// by DW_OP_regN only: the entry for the branch and the slot, naming rs.
  std::optional<std::string> copy_source_entry(size_t index, const slot_label &slot,
                                               const std::vector<expression_item> &items,
                                               const decoded_expression &expression,
                                               const std::set<unsigned> &registers) {
    if (!slot.copied || *slot.copied >= register_count || slot.destination >= register_count ||
        registers.contains(*slot.copied))
      return std::nullopt;
    for (unsigned number : registers)
      if (number != slot.destination && slot.registers.contains(number)) return std::nullopt;
    std::set<size_t> renamed;
    for (const operation &op : expression.operations) {
      if (op.code == op_reg0 + slot.destination) {
        renamed.insert(items[op.first].line);
      } else if ((op.code >= op_breg0 && op.code < op_breg0 + register_count) ||
                 op.code == op_regx || op.code == op_bregx) {
        return std::nullopt;
      }
    }
    if (renamed.empty()) return std::nullopt;
    const assembly_line start = read_assembly_line(lines_[index]);
    std::string text =
        concat(lines_[index], "\n\t", start.word, "\t",
               read_address(start.operands).with_label(slot.twin), "\n", lines_[index + 2], "\n");
    for (size_t i = index + 3; i <= items.back().line; ++i)
      text +=
          concat(renamed.contains(i) ? concat("\t.byte\t", std::to_string(op_reg0 + *slot.copied))
                                     : std::string(lines_[i]),
                 "\n");
    return text;
  }

  std::vector<std::string_view> lines_;
  std::map<std::string, slot_label, std::less<>> labels_;
  std::map<size_t, moved_move> moves_;  ///< By the line of the move.
  std::map<std::string, size_t, std::less<>> label_lines_;
  std::optional<size_t> last_end_;  ///< The end line of the list's previous entry.
  std::optional<std::set<unsigned>> last_registers_;  ///< That its expression names.
  std::map<size_t, std::string> replaced_;
  std::map<size_t, std::string> inserted_;  ///< Before a line.
};

}  // namespace

std::string with_locations_after_filled_slots(std::string_view text) {
  std::optional<std::string> result = slot_location_rewrite(text).run();
  return result ? std::move(*result) : std::string(text);
}
