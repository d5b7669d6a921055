/*
 * Answers each question with a line number, a pair of them, a cut or a yes or no, and changes
 * nothing in the text. The constructor scans the text and keeps what it finds in tables keyed by
 * line; the questions then look into those tables or pass the lines on to the scanners of the
 * neighbouring headers. Questions about a scope first turn its labels into lines through the
 * function code, while those about a list entry are given lines. The expression is reduced to the
 * registers it names, and one that does not have the shape a question needs gets no cut.
 */
#include "platform/tovic/location_cuts.h"

#include "platform/tovic/assembly_line.h"
#include "platform/tovic/epilogue_locations.h"

#include <algorithm>
#include <ranges>

// `clobbered` is kept as a pointer, `code` as a reference and `lines` as a span, so what they
// refer to must outlive this record. The two scans are run only for what is passed in; otherwise
// their tables stay empty, and the questions that rest on them answer that there is nothing to
// cut.
location_cuts::location_cuts(std::span<const std::string_view> lines,
                             std::span<const std::string_view> text_lines,
                             const function_code &code, unsigned slot_size,
                             const register_mask *clobbered, const variable_bindings *bindings)
    : lines_(lines), code_(code), slot_size_(slot_size), clobbered_(clobbered),
      shared_code_(makes_shared_code(lines)) {
  if (bindings) overwritten_ = bindings_overwritten(lines_, *bindings);
  if (clobbered_) {
    // The scan for unset registers is about those that calls leave alone, hence the complement of
    // the mask, with register 0 taken out. Its line numbers come from `text_lines` but are later
    // compared with lines of `lines_`, so the two texts must agree line for line.
    register_mask kept = ~*clobbered_;
    kept.reset(0);
    unset_ = registers_unset(text_lines, kept);
  }
}

std::optional<call_cut>
location_cuts::clobbering_call(std::optional<std::pair<size_t, size_t>> range,
                               const std::vector<expression_item> &items) const {
  if (!clobbered_) return std::nullopt;
  const std::optional<std::vector<unsigned>> registers = registers_read(items);
  // The number after an `op_regx` may be larger than the mask, so its size is checked before the
  // bit is looked at. One clobbered register among several is enough to go on to the search for a
  // call.
  if (!range || !registers || std::ranges::none_of(*registers, [&](unsigned n) {
        return n < clobbered_->size() && clobbered_->test(n);
      }))
    return std::nullopt;
  return end_before_call(lines_, range->first, range->second, shared_code_);
}

std::optional<call_cut> location_cuts::clobbered_within(const std::vector<expression_item> &items,
                                                        code_range range) const {
  if (!clobbered_) return std::nullopt;
  auto from = code_.label_lines.find(range.low), to = code_.label_lines.find(range.high);
  auto from_function = code_.label_functions.find(range.low),
       to_function = code_.label_functions.find(range.high);
  if (from == code_.label_lines.end() || from_function == code_.label_functions.end())
    return std::nullopt;
  // A function's code ends past its `.end`, where no label belongs to it: up to there.
  size_t end = lines_.size();
  // Without a function for the high label, the search may run to the last line of the text. With
  // one, it must be the low label's function, since lines of two functions do not bound one
  // stretch of code.
  if (to_function != code_.label_functions.end()) {
    if (to == code_.label_lines.end() || to_function->second != from_function->second)
      return std::nullopt;
    end = to->second;
  }
  const std::optional<std::vector<unsigned>> registers = registers_read(items);
  if (!registers || std::ranges::none_of(*registers, [&](unsigned n) {
        return n < clobbered_->size() && clobbered_->test(n);
      }))
    return std::nullopt;
  return end_before_call(lines_, from->second, end, shared_code_);
}

bool location_cuts::unset_within(const std::vector<expression_item> &items,
                                 code_range range) const {
  auto from = code_.label_lines.find(range.low), to = code_.label_lines.find(range.high);
  const std::optional<register_mask> read = registers_located_by(items);
  if (from == code_.label_lines.end() || !read) return false;
  // A function's code ends past its `.end`, where no label belongs to it: up to there.
  size_t end = from->second;
  if (to != code_.label_lines.end()) {
    end = to->second;
  } else {
    while (end < lines_.size() && read_assembly_line(lines_[end]).word != ".end") ++end;
  }
  for (auto at = unset_.lower_bound(from->second); at != unset_.end() && at->first < end; ++at)
    if ((at->second & *read).any()) return true;
  return false;
}

// Starts from a cut just past the filled slot and moves it back for branches that land earlier in
// the range, because such a branch carries the newly written register to code before the slot.
std::optional<size_t>
location_cuts::slot_write_cut(std::optional<std::pair<size_t, size_t>> range,
                              const std::vector<expression_item> &items) const {
  const std::optional<std::vector<piece_place>> places = piece_places(items);
  if (!range || !places) return std::nullopt;
  std::vector<unsigned> registers;
  // Pieces in stack words add no register here, but they do not rule the location out.
  for (const piece_place &place : *places)
    if (place.named) registers.push_back(*place.named);
  const std::optional<size_t> slot =
      write_in_filled_slot(lines_, range->first, range->second, registers, slot_size_);
  if (!slot) return std::nullopt;
  size_t cut = next_instruction(lines_, *slot);
  size_t branch = *slot;
  // Steps back over labels, directives and the like to the instruction before the slot, or to the
  // start of the range. That instruction is the branch that owns the slot, so the scan below has
  // to include it.
  while (branch > range->first &&
         read_assembly_line(lines_[--branch]).kind != line_kind::instruction) {
  }
  // Goes on to the function's `.end` and not just to the end of the range, as a later branch can
  // also jump back into it.
  for (size_t i = branch; i < lines_.size(); ++i) {
    const assembly_line line = read_assembly_line(lines_[i]);
    if (line.kind == line_kind::directive && line.word == ".end") break;
    if (line.kind != line_kind::instruction || !is_branch_or_jump(line.word)) continue;
    const std::vector<std::string_view> operands = split_operands(line.operands);
    if (operands.empty()) continue;
    auto target = code_.label_lines.find(label_name(operands.back()));
    if (target != code_.label_lines.end() && target->second >= range->first && target->second < cut)
      cut = target->second;
  }
  return cut;
}

// Gives a register only for an expression that is one operation naming it, so pieces, offsets and
// computed values are turned away. The empty table is tested first, which spares decoding when
// there is nothing to find.
std::optional<unsigned>
location_cuts::single_register(const std::vector<expression_item> &items) const {
  if (overwritten_.instructions.empty()) return std::nullopt;
  const std::optional<decoded_expression> decoded = operation_reader(items).read();
  if (!decoded || decoded->beyond || decoded->operations.size() != 1) return std::nullopt;
  const std::optional<unsigned> reg = register_named(items, decoded->operations);
  // An `op_regx` can carry a number of 32 or more, which is no general register.
  if (!reg || *reg >= register_count) return std::nullopt;
  return reg;
}

std::optional<size_t> location_cuts::overwritten_between(const std::vector<expression_item> &items,
                                                         size_t from, size_t to,
                                                         bool only_bound_again,
                                                         bool single_location) const {
  const std::optional<unsigned> reg = single_register(items);
  if (!reg) return std::nullopt;
  // `upper_bound` leaves out an instruction on line `from` itself, and `to` is left out as well.
  for (auto at = overwritten_.instructions.upper_bound(from);
       at != overwritten_.instructions.end() && at->first < to; ++at) {
    if (at->second.reg != *reg || (only_bound_again && !at->second.only_bound_again)) continue;
    // A location that stands for the whole scope may belong to a variable first bound to this
    // register after the instruction. It then describes the new value, so no cut is given, not
    // even at a later instruction.
    if (single_location && bound_first_between(*reg, at->first, to)) return std::nullopt;
    return next_instruction(lines_, at->first);
  }
  return std::nullopt;
}

bool location_cuts::begins_overwritten(std::optional<std::pair<size_t, size_t>> range,
                                       const std::vector<expression_item> &items,
                                       const std::optional<earlier_entry> &before) const {
  const std::optional<unsigned> reg = single_register(items);
  if (!range || !reg) return false;
  // Finds the last noted instruction before the range, whatever register it writes. `lower_bound`
  // gives the first at or past the start, so the one wanted is a step back, and there is none if
  // that is already the beginning.
  auto at = overwritten_.instructions.lower_bound(range->first);
  if (at == overwritten_.instructions.begin()) return false;
  --at;
  const size_t after = next_instruction(lines_, at->first);
  if (at->second.reg != *reg || after <= range->first) return false;
  if (at->second.only_bound_again) return true;
  // The earlier entry must end in that same gap, past the write and no later than the next
  // instruction. `reg` holds a number here, so an earlier entry that is not one register compares
  // unequal.
  return before && single_register(before->items) == reg && before->range.second > at->first &&
         before->range.second <= after;
}

std::optional<size_t> location_cuts::overwritten_in(const std::vector<expression_item> &items,
                                                    code_range range) const {
  const std::optional<std::pair<size_t, size_t>> lines = code_lines(range);
  if (!lines) return std::nullopt;
  return overwritten_between(items, lines->first, lines->second);
}

std::optional<size_t> location_cuts::overwritten_within(const std::vector<expression_item> &items,
                                                        code_range range,
                                                        bool holds_the_scope) const {
  const std::optional<std::pair<size_t, size_t>> lines = code_lines(range);
  if (!lines) return std::nullopt;
  // The last argument gives up the cut when a variable is first bound to the register later in the
  // range, which `overwritten_in` does not ask about.
  return overwritten_between(items, lines->first, lines->second, holds_the_scope, true);
}

bool location_cuts::bound_first_between(unsigned reg, size_t from, size_t to) const {
  for (auto at = overwritten_.first_bindings.upper_bound(from);
       at != overwritten_.first_bindings.end() && at->first < to; ++at)
    if (at->second == reg) return true;
  return false;
}

// Turns a scope's labels into a half-open pair of lines, or nothing if the low label is unknown or
// the two belong to different functions. A high label that belongs to no function is replaced by
// the line of the next `.end`.
std::optional<std::pair<size_t, size_t>> location_cuts::code_lines(code_range range) const {
  auto from = code_.label_lines.find(range.low), to = code_.label_lines.find(range.high);
  auto from_function = code_.label_functions.find(range.low),
       to_function = code_.label_functions.find(range.high);
  if (from == code_.label_lines.end() || from_function == code_.label_functions.end())
    return std::nullopt;
  // A function's code ends past its `.end`, where no label belongs to it: up to there.
  size_t end = from->second;
  if (to_function != code_.label_functions.end()) {
    if (to == code_.label_lines.end() || to_function->second != from_function->second)
      return std::nullopt;
    end = to->second;
  } else {
    while (end < lines_.size() && read_assembly_line(lines_[end]).word != ".end") ++end;
  }
  return std::pair(from->second, end);
}

std::optional<size_t>
location_cuts::first_call_in_range(std::optional<std::pair<size_t, size_t>> range) const {
  if (!range) return std::nullopt;
  std::optional<size_t> call = first_call_after(lines_, range->first);
  // The search is not told where the range ends, so a call found at or past its end is dropped
  // here.
  if (!call || *call >= range->second) return std::nullopt;
  return call;
}

namespace {

/// The registers of an expression's pieces, where each is one.
std::optional<std::vector<unsigned>> piece_registers(const std::vector<expression_item> &items) {
  const std::optional<std::vector<piece_place>> places = piece_places(items);
  if (!places) return std::nullopt;
  std::vector<unsigned> registers;
  for (const piece_place &place : *places) {
    // One piece in a stack word rejects the whole location, unlike in `slot_write_cut`. The
    // registers come out in the order of the pieces.
    if (!place.named) return std::nullopt;
    registers.push_back(*place.named);
  }
  return registers;
}

}  // namespace

std::optional<std::pair<size_t, size_t>>
location_cuts::split_writes_in_range(std::optional<std::pair<size_t, size_t>> range,
                                     const std::vector<expression_item> &items) const {
  const std::optional<std::vector<unsigned>> registers = piece_registers(items);
  if (!range || !registers) return std::nullopt;
  return split_writes(lines_, range->first, range->second, *registers, slot_size_);
}

std::optional<size_t>
location_cuts::catching_up_in_range(std::optional<std::pair<size_t, size_t>> range,
                                    const std::vector<expression_item> &items,
                                    const std::optional<earlier_entry> &before) const {
  // The earlier entry must end on the very line where this one begins; with a gap between them,
  // its registers say nothing about the value at the start.
  if (!range || !before || before->range.second != range->first) return std::nullopt;
  const std::optional<std::vector<unsigned>> old_registers = piece_registers(before->items);
  const std::optional<std::vector<unsigned>> registers = piece_registers(items);
  if (!old_registers || !registers) return std::nullopt;
  return catching_up_write(lines_, before->range.first, range->first, range->second, *old_registers,
                           *registers, slot_size_);
}
