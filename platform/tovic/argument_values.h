// What a function's arguments have become at a place in its code, for judging a location that
// names argument registers there: which registers and stack words still hold an argument,
// followed from the function's entry or from its first call, and what the compiler's intermediate
// text lets such a location be taken to say (`piece_order`, `location_pieces.h`).
//
// A parameter given another value after a call is judged entry by entry of its list, in order:
// what the entries before the call named is kept for those past it, so one `argument_values`
// serves the lists of one text from first to last.

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tovic/function_code.h"
#include "platform/tovic/location_expression.h"

/// The parameters of one function (numbered from 1) that it gives other values than its
/// arguments, as its intermediate text says.
struct parameter_changes {
  std::set<unsigned> before_first_instruction;  ///< Anything but their own arguments.
  std::set<unsigned> rearranged;                ///< Values made of its arguments' bits, anywhere.
  std::set<unsigned> after_call;                ///< Anything but their own arguments, after a call.
  std::set<unsigned> before_call;  ///< Anything but their own arguments, before the first call.
  /// Where parameters arrive, where known: the general registers (by DWARF number), or the
  /// argument words on the stack past them (`first_stack_argument` on, `function_code.h`).
  std::map<unsigned, std::vector<unsigned>> own_registers;
  /// Whether any of its local variables (or parameters of functions inlined in it) is given a
  /// value made of arguments' bits; where none is, a local that lies in argument registers is
  /// a copy of an argument.
  bool locals_rearranged = false;
};

/// By the function's symbol.
using reassigned_parameters = std::map<std::string, parameter_changes, std::less<>>;

/// What a variable's locations in argument registers can be taken to say.
struct argument_trust {
  bool in_argument_order = false;         ///< As `piece_order`.
  bool entry_registers_doubtful = false;  ///< As `piece_order`.
  /// The variable is a parameter given another value after a call: what a list entry says
  /// of it holds up to the first call in the entry's range only.
  bool doubtful_past_calls = false;
  /// The general registers that the parameter arrives in, where known: its old value.
  const std::vector<unsigned> *own_registers = nullptr;
  /// The parameter keeps its own argument up to the function's first call.
  bool own_before_call = false;
};

/// A variable's entry in the information, as far as its arguments go.
struct described_variable {
  std::string_view tag;
  std::optional<unsigned> argument;  ///< Of a subprogram's own parameter: its number, from 1.
  std::optional<std::string_view> function;  ///< The label where that subprogram begins.
};

/// An entry of a variable's location list, as following its arguments needs it.
struct entry_of_list {
  std::string_view start;  ///< The label that its range begins at.
  std::string_view list;   ///< The label of its list.
  const argument_trust &trust;
  std::optional<uint64_t> size;  ///< Of its variable, where known.
};

class argument_values {
public:
  /// `lines` and `code` are the text's and outlive this; `slot_size` as `with_debugger_locations`.
  argument_values(std::span<const std::string_view> lines, const function_code &code,
                  unsigned slot_size, bool big_endian, const reassigned_parameters *reassigned)
      : lines_(lines), code_(code), slot_size_(slot_size), big_endian_(big_endian),
        reassigned_(reassigned) {}

  /// The stack words that hold an argument where LABEL is, by their offsets from $sp.
  std::map<int64_t, int8_t> slots_holding_arguments(std::string_view label) const;

  /// What the variable's locations in argument registers can be taken to say (`piece_order`).
  /// `function_label` is where the function that the variable's location lies in begins.
  argument_trust trust_in_arguments(const described_variable &variable,
                                    std::optional<std::string_view> function_label) const;

  /// Whether an entry of a parameter given another value after a call names, past the call,
  /// places that all still hold values that entries of the same list named before it.
  bool holds_value_from_before_call(const std::vector<expression_item> &items,
                                    const entry_of_list &entry);

  /// Whether an entry that begins at START, of a parameter that keeps its own argument up to the
  /// function's first call, names before that call a place that holds another argument.
  bool names_other_argument_before_call(const std::vector<expression_item> &items,
                                        std::string_view start, const argument_trust &trust) const;

private:
  void follow_argument_values(const assembly_line &line, size_t index, size_t function,
                              std::optional<int64_t> &frame_size, register_origins &origins,
                              std::vector<spilled_argument> &stores) const;

  std::span<const std::string_view> lines_;
  const function_code &code_;
  unsigned slot_size_;
  bool big_endian_;
  const reassigned_parameters *reassigned_;
  /// By list, the origins of the registers that its entries name before a call.
  std::map<std::string_view, std::set<int8_t>> old_values_;
};
