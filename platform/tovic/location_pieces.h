// What one location expression of the compiler's says, judged against the code: the pieces of a
// value that it computes, holds in the wrong half of a word or lists out of the order of its
// bytes, and the expression a debugger should read instead. The rewrite of the text's entries
// (`debug_locations.h`) asks this of each expression it meets.
#pragma once

#include "platform/tovic/function_code.h"
#include "platform/tovic/growing_frame.h"
#include "platform/tovic/location_expression.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

/// The sizes of the data objects that the text defines, by name.
using object_sizes = std::map<std::string_view, uint64_t>;

/// One item of a rewritten expression: an item of the compiler's, or a byte of the rewrite's.
struct kept_item {
  std::optional<size_t> index;  ///< Into the expression's items.
  unsigned byte = 0;
};

struct kept_expression {
  std::vector<kept_item> items;
  bool describes_anything = false;
};

/// What a big-endian unit needs to judge a value that the compiler placed in memory on the stack.
///
/// The compiler describes a value that it holds as the low part of a wider word (a member of a
/// structure argument read a slot at a time, a short spilled from a whole register) by the
/// word's address: that is where the low part lies on a little-endian target only.  On a
/// big-endian one it lies at the end of the word.  The compiler's own code says how wide the
/// words at each place are:
/// - a variable that lies wholly at a place that the code reads and writes only as wider words
///   is moved to the end of the word, and one at a place that the code moves at several widths,
///   one of them wider than the variable, is left empty;
/// - a piece that starts where no member of a slot-aligned argument can start is moved to the
///   end of its slot when it fills the end of the slot and the code reads the slot whole, and is
///   left empty otherwise.
struct stack_slots {
  unsigned size = 8;                         ///< Of an argument slot, in bytes.
  const stack_accesses *accesses = nullptr;  ///< Of the function.
};

/// How the pieces of a value split over registers are put in the order of its bytes.
///
/// The compiler lists such pieces in that order where it names the argument registers
/// themselves or registers that it computed the value in, but where it copies an argument from
/// its registers at the entry it may list the copies the other way round.  On a big-endian
/// target registers that still hold an argument from the entry are therefore ordered by the
/// registers they came from, which the calling conventions fill in the order of the value's
/// bytes; pieces of a number whose origins are not all known stay as the compiler listed them.
///
/// A local variable, unlike a parameter, may be made of argument registers in another order than
/// a copy of them (two int parameters joined into a long long, the halves of one swapped), and
/// the compiler then lists it in the order of its bytes, which is the order that it gives a copy;
/// so may a parameter that the function gives such a value.  Where the pieces of either all hold
/// arguments in an order that is not the calling convention's, which of the two it is cannot be
/// known, and it has no location.
///
/// A number whose pieces name one register twice has no location either
/// (`without_computed_values`).
///
/// A parameter that the function gives another value before its first instruction (two
/// parameters swapped) the compiler may go on describing by the registers of its own argument:
/// such a parameter has no location wherever it is said to lie only in registers or stack words
/// that hold arguments.
struct piece_order {
  bool big_endian = false;
  bool scalar = false;  ///< The variable is a number or pointer.
  /// The variable is a parameter whose pieces, where they hold arguments, hold them in order.
  bool in_argument_order = false;
  bool entry_registers_doubtful = false;  ///< The variable is a parameter given another value.
  /// Where the location begins: whose value from the function's entry each register holds.
  const register_origins *origins = nullptr;
  /// By offset from $sp, the stack words that hold an argument there.
  std::map<int64_t, int8_t> slot_origins;
  /// Under o32 a double in a pair of floating-point registers lies whole in the even one, which
  /// has 64 bits: the odd register holds none of it.  The pair becomes the one register.
  bool whole_double_pairs = false;
};

/// N of a location that is the stack word at $sp + N (`DW_OP_breg29 N`), from its bytes.
std::optional<int64_t> stack_word_of(const std::vector<kept_item> &location,
                                     const std::vector<expression_item> &items);

/// The items of the expression with every piece that computes a value left empty, and with the
/// pieces of a value split over registers in the order of its bytes as `order` says; with
/// `slots`, values on the stack are judged as
/// `stack_slots` says, a whole variable by its `size` where that is known; a piece in an
/// `untouched` register is left empty, and so is one at the address of an object of `objects`
/// that is smaller than the piece.  Nothing if the expression is already as it should be.
std::optional<kept_expression> without_computed_values(const std::vector<expression_item> &items,
                                                       const piece_order &order = {},
                                                       const stack_slots *slots = nullptr,
                                                       std::optional<uint64_t> size = {},
                                                       const untouched_registers *untouched = {},
                                                       const object_sizes *objects = nullptr);
