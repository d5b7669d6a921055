// Where, within the code that a location is said to hold over, it stops holding what it names:
// at a call that clobbers its register (`call_clobbers.h`), where the prologue has not yet set up
// or an epilogue has given back a register it reads (`epilogue_locations.h`), after an
// instruction that gives its register another value that the compiler goes on naming for it
// (`location_rebindings.h`), after a write in a delay slot that the compiler fills itself, and
// where a number in several registers is half old and half new (`split_writes`,
// `function_code.h`).  Each question is put for the code of a scope, by its labels, or for a list
// entry's range, by the lines of its labels; the editing of the entries (`debug_locations.h`)
// puts the labels where the answers say.
//
// The function code is read from the same lines after this record is built, so it is held by
// reference and looked into only when a question is put.

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tovic/call_clobbers.h"
#include "platform/tovic/function_code.h"
#include "platform/tovic/location_expression.h"
#include "platform/tovic/location_rebindings.h"

/// The labels where the code of a subprogram, inlined call or block begins and ends.
struct code_range {
  std::string_view low, high;
};

/// The entry before another in its location list: the lines of the labels its range begins
/// and ends at, and its expression.
struct earlier_entry {
  std::pair<size_t, size_t> range;
  std::vector<expression_item> items;
};

class location_cuts {
public:
  /// `lines` is the text as its frames are judged (`growing_frame.h`), `text_lines` the text
  /// itself, line for line.  With `clobbered` (`registers_calls_clobber`) a location ends at
  /// calls and in epilogues; with `bindings` (`variable_bindings`) it ends where its register
  /// is given another value.
  location_cuts(std::span<const std::string_view> lines,
                std::span<const std::string_view> text_lines, const function_code &code,
                unsigned slot_size, const register_mask *clobbered,
                const variable_bindings *bindings);

  /// Where a list entry must end whose value lies, whole or in part, in a register that calls
  /// clobber, where a call's delay slot lies in its `range` (`end_before_call`).
  std::optional<call_cut> clobbering_call(std::optional<std::pair<size_t, size_t>> range,
                                          const std::vector<expression_item> &items) const;

  /// Where a location ends that names a register that calls clobber, where the code from
  /// `range.low` to `range.high` runs across a call's delay slot (`end_before_call`).
  std::optional<call_cut> clobbered_within(const std::vector<expression_item> &items,
                                           code_range range) const;

  /// Whether, within the code from `range.low` to `range.high`, a register that the expression
  /// reads is not yet set up by the prologue or given back by an epilogue.
  bool unset_within(const std::vector<expression_item> &items, code_range range) const;

  /// The line of the first call in the code of a list entry's `range`.
  std::optional<size_t> first_call_in_range(std::optional<std::pair<size_t, size_t>> range) const;

  /// Where a list entry of a parameter must end whose register an instruction that fills a delay
  /// slot in its `range` writes (`write_in_filled_slot`): after the slot, or where a branch at
  /// the slot or past it goes back into the range before that, at the label it goes to.
  std::optional<size_t> slot_write_cut(std::optional<std::pair<size_t, size_t>> range,
                                       const std::vector<expression_item> &items) const;

  /// Where a location of one general register ends within the code from `range.low` to
  /// `range.high`: before the instruction after the first there that gives the register another
  /// value while the compiler goes on naming it for a variable (`bindings_overwritten`).
  std::optional<size_t> overwritten_in(const std::vector<expression_item> &items,
                                       code_range range) const;

  /// As `overwritten_in`, for a location that is one over the code of a scope.  Where that is
  /// code that holds the scope, whose own code may begin past the instruction, only an
  /// instruction after which every variable bound to the register was bound to it before
  /// counts: a variable of the scope may be first bound there, to the new value.
  std::optional<size_t> overwritten_within(const std::vector<expression_item> &items,
                                           code_range range, bool holds_the_scope) const;

  /// Whether a list entry of one general register begins right after an instruction that gives
  /// the register another value while the compiler goes on naming it for the variable: where
  /// every variable bound to it there was bound to it before, or where the entry `before` it in
  /// the list names the register up to there.
  bool begins_overwritten(std::optional<std::pair<size_t, size_t>> range,
                          const std::vector<expression_item> &items,
                          const std::optional<earlier_entry> &before) const;

  /// Where a number in several registers may be half old and half new within a list entry's
  /// `range` (`split_writes`).
  std::optional<std::pair<size_t, size_t>>
  split_writes_in_range(std::optional<std::pair<size_t, size_t>> range,
                        const std::vector<expression_item> &items) const;

  /// Where a number in several registers is half old and half new from a list entry's
  /// beginning, the entry `before` it ending there (`catching_up_write`).
  std::optional<size_t> catching_up_in_range(std::optional<std::pair<size_t, size_t>> range,
                                             const std::vector<expression_item> &items,
                                             const std::optional<earlier_entry> &before) const;

private:
  std::optional<unsigned> single_register(const std::vector<expression_item> &items) const;
  std::optional<size_t> overwritten_between(const std::vector<expression_item> &items, size_t from,
                                            size_t to, bool only_bound_again = false,
                                            bool single_location = false) const;
  bool bound_first_between(unsigned reg, size_t from, size_t to) const;
  std::optional<std::pair<size_t, size_t>> code_lines(code_range range) const;

  std::span<const std::string_view> lines_;
  const function_code &code_;
  unsigned slot_size_;
  const register_mask *clobbered_;  ///< By calls; none where nothing is cut at calls.
  bool shared_code_;                ///< The assembler expands calls (`makes_shared_code`).
  /// By the line of each instruction where an epilogue has given back registers, those.
  std::map<size_t, register_mask> unset_;
  /// Where the compiler goes on naming a register that an instruction gave another value.
  overwritten_bindings overwritten_;
};
