#include "platform/tovic/growing_frame.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/debug_abbreviations.h"
#include "platform/tovic/function_code.h"
#include "platform/tovic/intermediate_line.h"
#include "platform/tovic/line_edits.h"
#include "platform/tovic/location_expression.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr unsigned stack_pointer = 29, frame_pointer = 30;
constexpr unsigned op_breg_sp = op_breg0 + stack_pointer, op_breg_fp = op_breg0 + frame_pointer;

/// Which registers hold the frame's address where an instruction begins.
struct frame_holders {
  bool stack_pointer = false;
  bool frame_pointer = false;
  bool frame_pointer_set = false;  ///< The prologue has set $fp.
};

/// The frames of one function whose frame grows at run time.
struct growing_function {
  size_t first = 0, last = 0;               ///< Its `.ent` and `.end` lines.
  bool aligned = false;                     ///< It aligns $sp beyond the calling convention.
  std::map<size_t, frame_holders> holders;  ///< By the line of each instruction.
};

std::optional<unsigned> register_number(std::string_view operand) {
  operand = trim(operand);
  if (operand == "$sp" || operand == "$29") return stack_pointer;
  if (operand == "$fp" || operand == "$s8" || operand == "$30") return frame_pointer;
  if (operand == "$zero" || operand == "$0") return 0u;
  return std::nullopt;
}

bool is_store(const assembly_line &line) {
  return line.word.starts_with('s') && contains(line.operands, '(');
}

/// Whether the instruction writes the register (its first operand, in what this reads).
bool writes(const assembly_line &line, unsigned number) {
  if (is_store(line) || is_branch_or_jump(line.word)) return false;
  const std::vector<std::string_view> parts = split_operands(line.operands);
  return !parts.empty() && register_number(parts[0]) == number;
}

/// Whether the instruction copies one register to another: `move TO,FROM`, or an `or`, `addu`
/// or `daddu` of FROM and $zero.
bool copies(const assembly_line &line, unsigned to, unsigned from) {
  const std::vector<std::string_view> parts = split_operands(line.operands);
  if (line.word == "move")
    return parts.size() == 2 && register_number(parts[0]) == to &&
           register_number(parts[1]) == from;
  return (line.word == "or" || line.word == "addu" || line.word == "daddu") && parts.size() == 3 &&
         register_number(parts[0]) == to && register_number(parts[1]) == from &&
         register_number(parts[2]) == 0u;
}

/// The register inside the parentheses of an instruction's memory operand, and where its name
/// lies in the line.
std::optional<std::pair<unsigned, std::pair<size_t, size_t>>>
memory_base(const assembly_line &line) {
  const size_t open = line.operands.rfind('(');
  const size_t close = line.operands.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return std::nullopt;
  const std::optional<unsigned> base =
      register_number(line.operands.substr(open + 1, close - open - 1));
  if (!base) return std::nullopt;
  const size_t at = size_t(line.operands.data() - line.text.data()) + open + 1;
  return std::pair(*base, std::pair(at, close - open - 1));
}

/// Follows one function from its `.ent` line: where $sp and $fp hold the frame.  Nothing where
/// its frame does not grow: it sets no $fp from $sp, or moves $sp only to set the frame up and
/// take it down.
std::optional<growing_function> read_function(std::span<const std::string_view> lines,
                                              size_t first) {
  growing_function function{.first = first};
  const std::string_view name = trim(read_assembly_line(lines[first]).operands);
  frame_holders now;
  bool adjusted = false, grows = false;
  std::optional<size_t> slot_of_jump;  // the delay slot of an unconditional jump, once seen
  for (size_t i = first + 1; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind == line_kind::directive && (line.word == ".end" || line.word == ".ent")) {
      function.last = i;
      break;
    }
    if (line.kind == line_kind::label && now.frame_pointer_set &&
        is_branch_target(label_name(line.text), name))
      now.stack_pointer = false;
    if (line.kind != line_kind::instruction) continue;
    function.holders[i] = now;
    if (writes(line, stack_pointer)) {
      if (line.word == "and") function.aligned = true;
      if (!adjusted) {
        now.stack_pointer = adjusted = true;
      } else if (copies(line, stack_pointer, frame_pointer) && now.frame_pointer) {
        now.stack_pointer = true;
      } else {
        grows |= now.frame_pointer;
        now.stack_pointer = false;
      }
    }
    if (copies(line, frame_pointer, stack_pointer) && now.stack_pointer && !now.frame_pointer_set)
      now.frame_pointer = now.frame_pointer_set = true;
    else if (writes(line, frame_pointer))
      now.frame_pointer = false;
    // Past an unconditional jump and its delay slot, the code is reached by branches from the
    // body, where $fp holds the frame and $sp may not.
    if (slot_of_jump) {
      now = {.frame_pointer = now.frame_pointer_set, .frame_pointer_set = now.frame_pointer_set};
      slot_of_jump.reset();
    } else if (line.word == "j" || line.word == "jr" || line.word == "b") {
      slot_of_jump = i;
    }
  }
  if (!grows || function.last == 0) return std::nullopt;
  return function;
}

std::vector<growing_function> growing_functions(std::span<const std::string_view> lines) {
  std::vector<growing_function> functions;
  for (size_t i = 0; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (line.kind != line_kind::directive || line.word != ".ent") continue;
    if (std::optional<growing_function> function = read_function(lines, i))
      functions.push_back(std::move(*function));
  }
  return functions;
}

/// The offsets a store at `offset` may write, from the first to past the last.  A store of part
/// of a word (`swl`, `sdr`) may write any byte of the doubleword around it.
std::pair<int64_t, int64_t> bytes_stored(std::string_view mnemonic, int64_t offset) {
  static const std::map<std::string_view, int64_t> widths = {
      {"sb", 1}, {"sh", 2}, {"sw", 4},   {"swc1", 4}, {"s.s", 4},
      {"sc", 4}, {"sd", 8}, {"sdc1", 8}, {"s.d", 8},  {"scd", 8}};
  auto found = widths.find(mnemonic);
  if (found == widths.end()) return {offset - 8, offset + 8};
  return {offset, offset + found->second};
}

/// Where a location by $sp is right, from the holders where an instruction begins.
enum class frame_register { none, stack_pointer, frame_pointer };

frame_register holder(const frame_holders &holders) {
  return holders.frame_pointer   ? frame_register::frame_pointer
         : holders.stack_pointer ? frame_register::stack_pointer
                                 : frame_register::none;
}

/// The rewrite of the locations: lines replaced (by the first line of each run they replace),
/// and labels put before lines of code.
class location_edits {
public:
  location_edits(std::string_view text, unsigned slot_size)
      : lines_(lines_of(text)), slot_size_(slot_size) {
    functions_ = growing_functions(lines_);
  }

  std::string run(std::string_view text) {
    if (functions_.empty()) return std::string(text);
    read_labels();
    std::string_view section;
    const growing_function *function = nullptr;  // of the latest subprogram entry, if it grows
    bool in_subprogram = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (std::optional<std::string_view> switched = section_switched_to(line)) {
        section = *switched;
        continue;
      }
      const std::string_view comment = comment_of(line.text);
      if (section == ".debug_info") {
        if (entry_header(comment)) {
          in_subprogram = contains(comment, "DW_TAG_subprogram");
          if (in_subprogram) function = nullptr;
        } else if (comment == "DW_AT_low_pc" && in_subprogram) {
          function = function_of(label_name(line.operands));
        } else if (comment == "DW_AT_location" && function && !function->aligned) {
          body_location(i, line);
        }
      } else if (section == ".debug_loc" && comment == "Loc expr size") {
        list_entry(i, line);
      }
    }
    if (edits_.empty() && labels_.empty()) return std::string(text);
    return with_edits(lines_, labels_, edits_);
  }

private:
  /// The labels of each function, those past its `.end` up to the next function's (where the
  /// compiler marks the end of its code) too.
  void read_labels() {
    for (size_t f = 0; f < functions_.size(); ++f)
      for (size_t i = functions_[f].first; i < lines_.size(); ++i) {
        const assembly_line line = read_assembly_line(lines_[i]);
        if (i > functions_[f].first && line.kind == line_kind::directive && line.word == ".ent")
          break;
        if (line.kind == line_kind::label) {
          labels_at_[label_name(line.text)] = {f, i};
        } else if (line.kind == line_kind::directive && line.word == ".set") {
          const std::vector<std::string_view> operands = split_operands(line.operands);
          if (operands.size() == 2)
            if (auto known = labels_at_.find(label_name(operands[1])); known != labels_at_.end())
              labels_at_[operands[0]] = known->second;
        }
      }
  }

  const growing_function *function_of(std::string_view label) const {
    auto found = labels_at_.find(label);
    return found == labels_at_.end() ? nullptr : &functions_[found->second.first];
  }

  /// The lines of the operations by $sp in an expression, or nothing if it does not read.
  std::optional<std::vector<size_t>> stack_operations(const std::vector<expression_item> &items) {
    std::optional<decoded_expression> decoded = operation_reader(items).read();
    if (!decoded) return std::nullopt;
    std::vector<size_t> found;
    for (const operation &op : decoded->operations) {
      if (op.code != op_breg_sp) continue;
      const assembly_line line = read_assembly_line(lines_[items[op.first].line]);
      if (line.word != ".byte") return std::nullopt;  // a byte among others in one directive
      found.push_back(items[op.first].line);
    }
    return found;
  }

  /// The expression's lines, those of its operations by $sp made ones by $fp.
  std::string by_frame_pointer(const std::vector<expression_item> &items,
                               const std::vector<size_t> &operations) const {
    std::string text;
    for (size_t i = items.front().line; i <= items.back().line; ++i)
      text += std::ranges::find(operations, i) != operations.end()
                  ? concat("\t.byte\t", std::to_string(op_breg_fp), "\n")
                  : concat(lines_[i], "\n");
    return text;
  }

  /// A location in a block, which holds wherever the variable is in scope: its frame words are
  /// in the body, where $fp holds the frame.
  void body_location(size_t index, const assembly_line &line) {
    const std::optional<unsigned> length = number_in(line.operands);
    if (!length || *length == 0) return;
    const std::optional<std::vector<expression_item>> items =
        expression_items(lines_, index, *length);
    if (!items) return;
    const std::optional<std::vector<size_t>> operations = stack_operations(*items);
    if (!operations || operations->empty()) return;
    for (size_t at : *operations)
      edits_[at] = {1, concat("\t.byte\t", std::to_string(op_breg_fp), "\n")};
  }

  /// A list entry, cut where the register that holds the frame changes.
  void list_entry(size_t index, const assembly_line &line) {
    const std::optional<list_entry_text> entry = read_list_entry(lines_, index, line);
    if (!entry) return;
    auto from = labels_at_.find(entry->start_label);
    auto to = labels_at_.find(entry->end_label);
    if (from == labels_at_.end() || to == labels_at_.end() ||
        from->second.first != to->second.first)
      return;
    const std::vector<expression_item> *items = &entry->items;
    const std::optional<std::vector<size_t>> operations = stack_operations(*items);
    if (!operations || operations->empty()) return;
    const growing_function &function = functions_[from->second.first];
    const unsigned address_size = entry->start.word == ".8byte" ? 8 : 4;
    const size_t until =
        end_of_entry(function, to->second.second, items->back().line + 1, *items, address_size);
    // The runs of the range's instructions over which one register holds the frame.
    std::vector<std::pair<size_t, frame_register>> runs;
    for (auto at = function.holders.lower_bound(from->second.second);
         at != function.holders.end() && at->first < until; ++at) {
      const frame_register now =
          function.aligned ? frame_register::stack_pointer : holder(at->second);
      if (runs.empty() || runs.back().second != now) runs.emplace_back(at->first, now);
    }
    if (runs.empty() || (runs.size() == 1 && runs[0].second == frame_register::stack_pointer))
      return;
    auto with_label = [&](const assembly_line &address, size_t instruction) {
      return address_with_label(address, label_before(instruction));
    };
    std::string text;
    for (size_t r = 0; r < runs.size(); ++r) {
      const std::string first =
          r == 0 ? std::string(lines_[index - 2]) + "\n" : with_label(entry->start, runs[r].first);
      const std::string last = r + 1 < runs.size() ? with_label(entry->end, runs[r + 1].first)
                               : until != to->second.second ? with_label(entry->end, until)
                                                            : std::string(lines_[index - 1]) + "\n";
      if (runs[r].second == frame_register::none) continue;
      text += concat(first, last, lines_[index], "\n");
      if (runs[r].second == frame_register::frame_pointer)
        text += by_frame_pointer(*items, *operations);
      else
        for (size_t i = items->front().line; i <= items->back().line; ++i)
          text += concat(lines_[i], "\n");
    }
    edits_[index - 2] = {items->back().line - index + 3, text};
  }

  /// Where an entry that ends at the line `end` holds by $fp.  The compiler ends an entry by $sp
  /// where $sp moves, as around a call for its argument words, though the frame's words stay
  /// where $fp holds them: such an entry holds on to the start of the list's next entry (`next`
  /// is the line after the entry), or to the function's end past the last, unless the code
  /// changes what it reads before that.  Any other entry ends where it says.
  size_t end_of_entry(const growing_function &function, size_t end, size_t next,
                      const std::vector<expression_item> &items, unsigned address_size) const {
    auto after = function.holders.lower_bound(end);
    if (after == function.holders.begin()) return end;
    const auto &[line, holders] = *std::prev(after);
    if (!holders.frame_pointer || !writes(read_assembly_line(lines_[line]), stack_pointer))
      return end;
    if (next >= lines_.size()) return end;
    const assembly_line start = read_assembly_line(lines_[next]);
    if (start.word != ".4byte" && start.word != ".8byte") return end;
    const std::string_view operand = trim(start.operands.substr(0, start.operands.find('-')));
    size_t held = function.last;  // the list's end
    if (number_in(operand) != 0u) {
      auto found = labels_at_.find(label_name(operand));
      if (found == labels_at_.end() || &functions_[found->second.first] != &function ||
          found->second.second < end)
        return end;
      held = found->second.second;
    }
    return first_change(function, items, address_size, end, held);
  }

  /// The first instruction from the line `from` up to `to` that may change what the expression
  /// reads: a store to one of its frame words, a write to a register it reads (other than $sp,
  /// which its words do not move with here), or a call, where it reads a register that calls
  /// need not keep.  `to` if none does; `from` if the expression does not read.
  size_t first_change(const growing_function &function, const std::vector<expression_item> &items,
                      unsigned address_size, size_t from, size_t to) const {
    const std::optional<decoded_expression> decoded = operation_reader(items).read();
    const std::optional<std::vector<unsigned>> read = registers_read(items);
    if (!decoded || decoded->beyond || !read) return from;
    std::vector<unsigned> named;
    for (unsigned n : *read)
      if (n != stack_pointer) named.push_back(n);
    // Each frame word read, from its offset for the width that is read there: a piece's, an
    // address's, or else as much as any scalar takes.
    std::vector<std::pair<int64_t, int64_t>> words;
    const std::vector<operation> &operations = decoded->operations;
    for (size_t k = 0; k < operations.size(); ++k) {
      if (operations[k].code != op_breg_sp) continue;
      const int64_t offset = leb_operand(items, operations[k], true);
      int64_t width = 16;
      if (k + 1 < operations.size() && operations[k + 1].code == op_piece)
        width = leb_operand(items, operations[k + 1], false);
      else if (k + 1 < operations.size() && operations[k + 1].code == op_deref)
        width = address_size;
      words.emplace_back(offset, offset + width);
    }
    const bool clobbered_by_calls = std::ranges::any_of(
        named, [](unsigned n) { return !((n >= 16 && n <= 23) || n == 28 || n == frame_pointer); });
    for (size_t i = from; i < to; ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind != line_kind::instruction) continue;
      if (is_linking(line.word) && clobbered_by_calls) return i;
      register_origins origins;
      for (size_t n = 0; n < origins.size(); ++n) origins[n] = int8_t(n);
      follow_origins(line, slot_size_, origins);
      if (std::ranges::any_of(named, [&](unsigned n) { return origins[n] != int8_t(n); })) return i;
      if (!is_store(line) || words.empty()) continue;
      // Through any other register, the code reaches no word that the compiler spills to.
      const auto base = memory_base(line);
      if (!base) continue;
      auto holders = function.holders.find(i);
      if (holders == function.holders.end()) return i;
      const bool to_frame = (base->first == frame_pointer && holders->second.frame_pointer) ||
                            (base->first == stack_pointer && holders->second.stack_pointer);
      // Through $sp that has left the frame, the code reaches the words below it.
      if (!to_frame) {
        if (base->first == stack_pointer) continue;
        return i;
      }
      const std::optional<long> offset = signed_number(trim(line.operands.substr(
          line.operands.find(',') + 1, line.operands.rfind('(') - line.operands.find(',') - 1)));
      if (!offset) return i;
      const auto [stored_from, stored_to] = bytes_stored(line.word, *offset);
      if (std::ranges::any_of(words, [&](const std::pair<int64_t, int64_t> &word) {
            return stored_from < word.second && word.first < stored_to;
          }))
        return i;
    }
    return to;
  }

  std::string label_before(size_t line) {
    auto [at, added] = labels_.try_emplace(line, concat(".Lframe_cut", std::to_string(line)));
    return at->second;
  }

  std::vector<std::string_view> lines_;
  unsigned slot_size_;
  std::vector<growing_function> functions_;
  /// Each label in a growing function: the function, and the label's line.
  std::map<std::string_view, std::pair<size_t, size_t>> labels_at_;
  line_edits edits_;
  line_labels labels_;  ///< Put before lines of code.
};

}  // namespace

std::string frame_accesses_by_stack(std::string_view text) {
  const std::vector<std::string_view> lines = lines_of(text);
  const std::vector<growing_function> functions = growing_functions(lines);
  if (functions.empty()) return std::string(text);
  std::vector<std::string> changed(lines.begin(), lines.end());
  for (const growing_function &function : functions) {
    if (function.aligned) continue;
    for (size_t i = function.first; i < function.last; ++i) {
      const assembly_line line = read_assembly_line(lines[i]);
      if (line.kind == line_kind::directive && line.word == ".frame") {
        const std::vector<std::string_view> operands = split_operands(line.operands);
        if (!operands.empty() && register_number(operands[0]) == frame_pointer)
          changed[i] = concat("\t.frame\t$sp", line.operands.substr(operands[0].size()));
        continue;
      }
      auto holders = function.holders.find(i);
      if (holders == function.holders.end() || !holders->second.frame_pointer_set) continue;
      const auto base = memory_base(line);
      if (!base) continue;
      const bool through_frame = base->first == frame_pointer && holders->second.frame_pointer;
      const bool moved = base->first == stack_pointer && !holders->second.stack_pointer;
      if (!through_frame && !moved) continue;
      const auto [at, size] = base->second;
      changed[i] =
          concat(lines[i].substr(0, at), through_frame ? "$sp" : "$fp", lines[i].substr(at + size));
    }
  }
  std::string out;
  for (const std::string &line : changed) out += concat(line, "\n");
  if (!text.ends_with('\n') && !out.empty()) out.pop_back();
  return out;
}

std::string with_frame_pointer_locations(std::string_view text, unsigned slot_size) {
  return location_edits(text, slot_size).run(text);
}
